#pragma once

// Checks command parameters and answers against the commands' JSON schemas, as the host does
// before Execute and after it. Compiled schemas are kept per command object.

#include "AddOnCommand.hpp"
#include "GSRoot/ObjectState.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace valijson {
class Schema;
}

namespace DevHost {

struct TreeSchema;

class SchemaChecker {
public:
    SchemaChecker();
    ~SchemaChecker();

    // Nothing when the value satisfies the schema (or the command gives none); otherwise what
    // is wrong, readable by the caller.
    std::optional<std::string> CheckInput(const API_AddOnCommand& command, const GS::ObjectStateValue& parameters);
    // Whether the command has its parameters checked; its schema text is read once, not per
    // request.
    bool ChecksInput(const API_AddOnCommand& command);
    // Whether the answer satisfies the command's response schema (true when it gives none).
    bool ResponseMatches(const API_AddOnCommand& command, const GS::ObjectState& response);

    // Forgets compiled schemas (their commands are gone).
    void Clear();

private:
    struct Compiled {
        std::shared_ptr<valijson::Schema> schema;
        // The same schema for a check of the answer tree itself, when it uses only the keywords
        // that check knows; otherwise the validator checks a JSON copy of the answer.
        std::shared_ptr<const TreeSchema> treeSchema;
        std::string error;
        bool given = false;  // the command gives a schema of this kind
    };
    const Compiled& CompileFor(const API_AddOnCommand& command, bool input);
    std::optional<std::string> Check(const Compiled& compiled, const nlohmann::json& value);

    struct CommandKeyHash {
        std::size_t operator()(const std::pair<const API_AddOnCommand*, bool>& key) const noexcept
        {
            return std::hash<const void*>{}(key.first) ^ static_cast<std::size_t>(key.second);
        }
    };
    // Looked up twice a request: hashed rather than searched.
    std::unordered_map<std::pair<const API_AddOnCommand*, bool>, Compiled, CommandKeyHash> compiled_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> definitions_;
};

}  // namespace DevHost
