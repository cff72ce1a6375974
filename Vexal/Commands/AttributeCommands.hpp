/*
 * Declares the commands that create, read and delete project attributes, and ties each class to
 * its row of the general command table with the macro line below it. Classes derived straight from
 * CommandBase supply their own name, input schema, response schema and Execute. Those derived from
 * CreateAttributesCommandBase override the input schema and FillAttributeFromParameters and
 * inherit the rest, so their own part is turning one request item into one attribute. The
 * overridden methods are const, so a request is worked from its parameters and not from state left
 * by an earlier one. The two free functions at the end translate the MEP system domain between
 * request text and the host's structure.
 */
#pragma once

// The command classes of the group "Attribute Commands", and the rows of the general command table they
// serve. The Create commands of layers, layer combinations, line types, surfaces, building
// materials, zone categories and MEP systems are CreateAttributesCommandBase children; those of
// fills, composites, pen tables and profiles apply the same overwrite rule in their own Execute.
// The framework and the Get commands' "fields" filter are in Vexal/Framework/AttributeCommandBase.hpp.

#include "Vexal/Framework/AttributeCommandBase.hpp"
#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

class GetAttributesByTypeCommand : public CommandBase {
public:
    // Takes no argument: what CommandBase's constructor needs is fixed in the definition, not
    // chosen by the code that makes the command.
    GetAttributesByTypeCommand();
    GS::String GetCommandName() const override;
    // Optional, so a command can answer that it has no schema. The member names described here
    // have to match those Execute reads, since nothing in the declarations links the two.
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Takes the whole request as one object and answers the whole response as one object. There is
    // no return code, so a failure has to be told inside the returned object.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
// Stands after the class is complete and outside it. The first argument is the row's name, written
// as a bare word without the class's Command ending; the second is the class itself. A new command
// needs both the class and a line like this.
OMBRAVO_GENERAL_COMMAND_CLASS(GetAttributesByType, GetAttributesByTypeCommand)

class DeleteAttributesCommand : public CommandBase {
public:
    DeleteAttributesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // The const binds the command object alone; it does not keep an Execute from changing the
    // project through calls to the host.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteAttributes, DeleteAttributesCommand)

// Layers and layer combinations (Attribute/Layers.cpp).

class CreateLayersCommand : public CreateAttributesCommandBase {
public:
    // No GetCommandName, response schema or Execute is declared in this class, so a change to
    // those in CreateAttributesCommandBase reaches this command and its siblings together.
    CreateLayersCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // Fills attribute and definitions, both passed by reference, from one request item, and
    // reports a refusal through the returned code. API_Attribute is a union of the attribute
    // types, so an override may write the common header and the member of its own type, but no
    // other type's member.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateLayers, CreateLayersCommand)

class CreateLayerCombinationsCommand : public CreateAttributesCommandBase {
public:
    CreateLayerCombinationsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // The states of the layers in a combination vary in number, so the host keeps them in
    // API_AttributeDef and not in the fixed-size API_Attribute. This override therefore concerns
    // both output parameters.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateLayerCombinations, CreateLayerCombinationsCommand)

class GetLayersCommand : public CommandBase {
public:
    GetLayersCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Reading and creating layers are separate classes with separate schemas. A field added to
    // CreateLayersCommand is not answered here until this Execute and its response schema are
    // extended as well.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetLayers, GetLayersCommand)

class GetLayerCombinationsCommand : public CommandBase {
public:
    GetLayerCombinationsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetLayerCombinations, GetLayerCombinationsCommand)

// Line types (Attribute/Lines.cpp).

class CreateLinesCommand : public CreateAttributesCommandBase {
public:
    CreateLinesCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // A line type's dashes or symbol parts are lists of varying length, which the host takes
    // through definitions, while the plain settings go into attribute.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateLines, CreateLinesCommand)

class GetLinesCommand : public CommandBase {
public:
    GetLinesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetLines, GetLinesCommand)

// Surfaces (Attribute/Surfaces.cpp).

class CreateSurfacesCommand : public CreateAttributesCommandBase {
public:
    CreateSurfacesCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // The host's API calls a surface a material, so the union member that belongs to this type is
    // the material one, not to be confused with the building material below.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateSurfaces, CreateSurfacesCommand)

class GetSurfacesCommand : public CommandBase {
public:
    GetSurfacesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSurfaces, GetSurfacesCommand)

// Building materials (Attribute/BuildingMaterials.cpp).

class CreateBuildingMaterialsCommand : public CreateAttributesCommandBase {
public:
    CreateBuildingMaterialsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // In the host's structure a building material points to its cut fill and its surface by
    // attribute index, so those attributes have to exist before a building material can refer to
    // them.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateBuildingMaterials, CreateBuildingMaterialsCommand)

class GetBuildingMaterialsCommand : public CommandBase {
public:
    GetBuildingMaterialsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetBuildingMaterials, GetBuildingMaterialsCommand)

class GetBuildingMaterialPhysicalPropertiesCommand : public CommandBase {
public:
    // A second reader for building materials, with a name and response schema of its own, so its
    // answer can change without touching that of GetBuildingMaterialsCommand.
    GetBuildingMaterialPhysicalPropertiesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetBuildingMaterialPhysicalProperties, GetBuildingMaterialPhysicalPropertiesCommand)

// Zone categories (Attribute/ZoneCategories.cpp).

class CreateZoneCategoriesCommand : public CreateAttributesCommandBase {
public:
    CreateZoneCategoriesCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // The host's zone category carries, besides its colour and code, a reference to a zone stamp;
    // the stamp's parameters are variable in number and belong to definitions.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateZoneCategories, CreateZoneCategoriesCommand)

class GetZoneCategoriesCommand : public CommandBase {
public:
    GetZoneCategoriesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetZoneCategories, GetZoneCategoriesCommand)

// MEP systems (Attribute/MEPSystems.cpp; the domain, which Archicad 27 and 28 keep as
// flags, in Attribute/MEPDomains.PerVersion.cpp).

class CreateMEPSystemsCommand : public CreateAttributesCommandBase {
public:
    CreateMEPSystemsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // The domain is not a plain field in each supported host version, so it is to be set through
    // SetMEPSystemDomainFromName, declared at the end, and not by direct assignment.
    GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateMEPSystems, CreateMEPSystemsCommand)

class GetMEPSystemsCommand : public CommandBase {
public:
    GetMEPSystemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetMEPSystems, GetMEPSystemsCommand)

// Fills with their motif (Attribute/Fills.cpp), composites with their skins and separators
// (Attribute/Composites.cpp) and pen tables with their 255 pens (Attribute/PenTables.cpp):
// what they hold lives in the extended definitions, so their Create commands follow the
// overwrite rule in an Execute of their own.

class CreateFillsCommand : public CommandBase {
public:
    CreateFillsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // Declared here because this class does not inherit the response schema of
    // CreateAttributesCommandBase. If the answer of the Create commands is to change for all
    // types, this class and those for composites, pen tables and profiles must be changed
    // separately.
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Being outside CreateAttributesCommandBase, this Execute has to go through the request's
    // items itself; a change to the base's loop does not reach it.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateFills, CreateFillsCommand)

class GetFillsCommand : public CommandBase {
public:
    GetFillsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetFills, GetFillsCommand)

class CreateCompositesCommand : public CommandBase {
public:
    CreateCompositesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Separators lie between the skins and on both outer faces, so there is one more separator
    // than there are skins: 3 skins go with 4 separators. Both lists have to be kept in step.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateComposites, CreateCompositesCommand)

class GetCompositesCommand : public CommandBase {
public:
    GetCompositesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetComposites, GetCompositesCommand)

class CreatePenTablesCommand : public CommandBase {
public:
    CreatePenTablesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Pens are numbered from 1 while lists count from 0, so in a list of the whole table pen 1 is
    // at position 0 and pen 255 at position 254.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreatePenTables, CreatePenTablesCommand)

class GetPenTablesCommand : public CommandBase {
public:
    GetPenTablesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetPenTables, GetPenTablesCommand)

// Profiles, described as measured drawings and made from a source, skin changes and new skins
// (Attribute/Profiles.cpp; the measurements of their parameters in
// Attribute/ProfileMeasurements.hpp).

class GetProfilesCommand : public CommandBase {
public:
    GetProfilesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetProfiles, GetProfilesCommand)

class CreateProfilesCommand : public CommandBase {
public:
    CreateProfilesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // The request is described by this class's own input schema, separate from the response schema
    // of GetProfilesCommand, so a profile as answered there should not be assumed to be a valid
    // item here.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateProfiles, CreateProfilesCommand)

// The MEP system's domain in the host version's form: set from the one text of a request item,
// and answered as a list of names.
void SetMEPSystemDomainFromName(const GS::UniString& name, API_MEPSystemType& system);
// Answers a list because domain flags can be set together, while the setter takes a single name. A
// system with two domains therefore cannot be reproduced by one call of the setter. The system is
// read and left unchanged.
GS::Array<GS::UniString> GetMEPSystemDomainNames(const API_MEPSystemType& system);
