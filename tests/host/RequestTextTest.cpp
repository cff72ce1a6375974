// Request text as the HTTP server hands it to the host: whichever way the host reads it (straight
// into the command's value tree, or through the JSON library's document), every answer and every
// error text is the one the document gives.

#include "HostTestSupport.hpp"

#include <string>

namespace {

using HostTests::Json;

class RequestTextTest : public HostTests::HostTest {
protected:
    // The answer the host gives for the request as a document, as compact text.
    std::string DocumentAnswer(const std::string& text)
    {
        return DevHost::HandleRequest(*host, Json::parse(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
};

std::string AddOnCommand(const std::string& commandNamespace, const std::string& name, const std::string& parameters)
{
    std::string text = R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": ")" +
                       commandNamespace + R"(", "commandName": ")" + name + "\"}";
    if (!parameters.empty())
        text += ", \"addOnCommandParameters\": " + parameters;
    return text + "}}";
}

TEST_F(RequestTextTest, EveryRequestIsAnsweredAsItsDocumentIs)
{
    LoadAddOn();
    const std::string requests[] = {
        // Answered from the value tree.
        R"({"command": "API.IsAlive"})",
        R"({"command": "API.IsAlive", "parameters": null})",
        R"({"command": "API.IsAlive", "parameters": {"ignored": [1, 2]}})",
        AddOnCommand("Ombravo", "GetPlace", ""),
        AddOnCommand("Ombravo", "GetPlace", "null"),
        AddOnCommand("Ombravo", "GetPlace", R"({"unused": -0, "list": [[], {}]})"),
        R"({"command": "API.IsAlive", "command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "GetPlace"}}})",
        // Input schemas the tree check knows: matched, and not matched (the validator's words).
        AddOnCommand("Ombravo", "ActivateLayerCombination", R"({"name": "No Such Combination"})"),
        AddOnCommand("Ombravo", "ActivateLayerCombination", R"({"name": "No Such Combination", "name": 7})"),
        AddOnCommand("Ombravo", "ActivateLayerCombination", R"({})"),
        AddOnCommand("Ombravo", "ActivateLayerCombination", R"({"name": "x", "extra": true})"),
        AddOnCommand("Ombravo", "ActivateLayerCombination", ""),
        // Input schemas it does not know: bounds, references into the definitions.
        AddOnCommand("Ombravo", "CreateDocumentFrom3D", R"({"name": ""})"),
        AddOnCommand("OmbravoVexal", "ShowAlert", R"({"alertType": 5, "title": "t", "message": "m", "button1": "OK"})"),
        // Unknown commands and malformed requests.
        AddOnCommand("Ombravo", "NoSuchCommand", ""),
        AddOnCommand("NoSuchNamespace", "GetPlace", ""),
        AddOnCommand("Ombravo", "GetPlace", "5"),
        AddOnCommand("Ombravo", "GetPlace", R"([])"),
        R"({"command": "API.ExecuteAddOnCommand"})",
        R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "Ombravo"}}})",
        R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": 1, "commandName": "GetPlace"}}})",
        R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": "Ombravo.GetPlace"}})",
        R"({"command": "API.IsAlive", "parameters": 5})",
        R"({"command": "API.IsAlive", "parameters": []})",
        R"({"command": "API.GetProductInfo"})",
        R"({"command": "Host.GetLog", "parameters": {"log": "calls"}})",
        R"({"command": "API.NoSuchCommand"})",
        R"({"command": 5})",
        R"({"parameters": {}})",
        R"(["API.IsAlive"])",
        R"("API.IsAlive")",
    };
    for (const std::string& request : requests)
        EXPECT_EQ(DevHost::HandleRequestText(*host, request), DocumentAnswer(request)) << request;
}

// A GUID given as anything but a text is a mismatch the input check names, however the request
// is read (a float in it sends the text the long way).
TEST_F(RequestTextTest, GuidOfAnotherTypeIsRefusedByTheInputCheck)
{
    LoadAddOn();
    for (const char* guid : {R"({"x": 1})", "[1]", "[]", "{}", "5", "true"}) {
        for (const char* pad : {"", R"(, "pad": 1.5)"}) {
            const std::string request =
                AddOnCommand("OmbravoVexal", "DeleteElements", std::string(R"({"elements": [{"elementId": {"guid": )") + guid + "}}]" + pad + "}");
            const Json answer = Json::parse(DevHost::HandleRequestText(*host, request));
            EXPECT_EQ(answer["error"]["code"], APIERR_BADPARS) << request;
            const std::string message = answer["error"].value("message", "");
            EXPECT_NE(message.find("do not match its input schema"), std::string::npos) << message;
            EXPECT_NE(message.find("[elements][0][elementId][guid]"), std::string::npos) << message;
        }
    }
}

}  // namespace
