/*
 * Splits a parameter text in one pass, carrying the argument being built and two flags: whether an
 * argument has begun and whether a quote is open.
 */
#include "Shell/ShellExecute.hpp"

#include "GSRoot/UniString.hpp"

namespace Shell {

std::vector<std::u16string> SplitParameters(std::u16string_view parameters)
{
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < parameters.size();) {
        const char16_t unit = parameters[i];
        if (!quoted && (unit == u' ' || unit == u'\t')) {
            if (inArgument)
                arguments.push_back(std::move(current));
            // A moved-from string has unspecified content, so it is cleared before reuse.
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        // Set even by a quote alone, so "" yields an empty argument.
        inArgument = true;
        if (unit == u'\\') {
            std::size_t backslashes = 0;
            while (i < parameters.size() && parameters[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < parameters.size() && parameters[i] == u'"') {
                current.append(backslashes / 2, u'\\');
                // After an even run i stays on the quote, and the next pass toggles the grouping.
                // An odd run consumes the quote as text.
                if (backslashes % 2 == 1) {
                    current.push_back(u'"');
                    ++i;
                }
            } else {
                current.append(backslashes, u'\\');
            }
            continue;
        }
        if (unit == u'"')
            quoted = !quoted;
        else
            current.push_back(unit);
        ++i;
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

}  // namespace Shell
