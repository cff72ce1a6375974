#pragma once

// Checks command parameters and answers against the commands' JSON schemas, as the host does
// before Execute and after it. Compiled schemas are kept per command object.

#include "AddOnCommand.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace valijson {
class Schema;
}

namespace DevHost {

class SchemaChecker {
public:
    SchemaChecker();
    ~SchemaChecker();

    // Nothing when the value satisfies the schema (or the command gives none); otherwise what
    // is wrong, readable by the caller.
    std::optional<std::string> CheckInput(const API_AddOnCommand& command, const nlohmann::json& parameters);
    std::optional<std::string> CheckResponse(const API_AddOnCommand& command, const nlohmann::json& response);
    // Whether the command has its answers checked; its schema text is read once, not per answer.
    bool ChecksResponse(const API_AddOnCommand& command);

    // Forgets compiled schemas (their commands are gone).
    void Clear();

private:
    struct Compiled {
        std::shared_ptr<valijson::Schema> schema;
        std::string error;
        bool given = false;  // the command gives a schema of this kind
    };
    const Compiled& CompileFor(const API_AddOnCommand& command, bool input);
    std::optional<std::string> Check(const Compiled& compiled, const nlohmann::json& value);

    std::map<std::pair<const API_AddOnCommand*, bool>, Compiled> compiled_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> definitions_;
};

}  // namespace DevHost
