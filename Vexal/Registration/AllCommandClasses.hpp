#pragma once

// Every group's command classes: what the registration and the table's tests need to see.

#include "Vexal/Commands/ApplicationCommands.hpp"
#include "Vexal/Commands/ProjectCommands.hpp"
#include "Vexal/Commands/ElementCommands.hpp"
#include "Vexal/Commands/ElementGroupingCommands.hpp"
#include "Vexal/Commands/FavoritesCommands.hpp"
#include "Vexal/Commands/PropertyCommands.hpp"
#include "Vexal/Commands/ClassificationCommands.hpp"
#include "Vexal/Commands/AttributeCommands.hpp"
#include "Vexal/Commands/IfcCommands.hpp"
#include "Vexal/Commands/LibraryCommands.hpp"
#include "Vexal/Commands/TeamworkCommands.hpp"
#include "Vexal/Commands/NavigatorCommands.hpp"
#include "Vexal/Commands/IssueManagementCommands.hpp"
#include "Vexal/Commands/RevisionManagementCommands.hpp"
#include "Vexal/Commands/DesignOptionsCommands.hpp"
#include "Vexal/Commands/KeynoteCommands.hpp"
#include "Vexal/Commands/MEPCommands.hpp"
#include "Vexal/Commands/SolidElementOperationCommands.hpp"
