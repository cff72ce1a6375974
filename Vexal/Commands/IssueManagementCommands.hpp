#pragma once

// The command classes of the group "Issue Management Commands", and the rows of the general command table they
// serve. Issues are the host's markups. Each changing command makes its one host change inside an
// undo step of its own and answers what that step answered; the bodies lie in Issue/Issues.cpp,
// those of the BCF exchange in Issue/BcfExchange.cpp.

#include "Vexal/Framework/SchemaCommandClass.hpp"

#include "GSRoot/UniString.hpp"
#include "Records/Ifc.hpp"
#include "Records/MarkUps.hpp"

// The status words of comments: "Error", "Warning" and "Info" are 0, 1 and 2; any other text,
// the empty one included, is 3, which reads back as "Unknown" as every other value does.
API_MarkUpCommentStatusID ParseIssueCommentStatus(const GS::UniString& text);
GS::UniString GetIssueCommentStatusName(Int32 status);
// The attachment words: "Creation", "Highlight", "Deletion" and "Modification" are 0 to 3; any
// other text is 0.
API_MarkUpComponentTypeID ParseIssueElementType(const GS::UniString& text);

OMBRAVO_SCHEMA_COMMAND(CreateIssue)
OMBRAVO_SCHEMA_COMMAND(DeleteIssue)
OMBRAVO_SCHEMA_COMMAND(GetIssues)
OMBRAVO_SCHEMA_COMMAND(AddCommentToIssue)
OMBRAVO_SCHEMA_COMMAND(GetCommentsFromIssue)
OMBRAVO_SCHEMA_COMMAND(AttachElementsToIssue)
OMBRAVO_SCHEMA_COMMAND(DetachElementsFromIssue)
OMBRAVO_SCHEMA_COMMAND(GetElementsAttachedToIssue)
OMBRAVO_SCHEMA_COMMAND(ExportIssuesToBCF)
OMBRAVO_SCHEMA_COMMAND(ImportIssuesFromBCF)

// The project's IFC relations as its first IFC export translator sees them, into empty tables
// (which stay empty when the project has no translator); the host's code when the translators
// cannot be listed or the relations read.
GSErrCode CollectIfcRelationTables(IfcRelationTables& tables);
// Handed to the host's BCF import with the collected tables as its data: stores a copy of them in
// the host's relations under the model's name, the last value of the containment table that is
// no key of it (the empty name when there is none). Never fails.
GSErrCode ProvideIfcRelationTables(IfcRelationTablesByModel* relations, void* tables);
