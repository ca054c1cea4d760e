/*
 * Pulls the error code and message out of a reply with plain text search, not an XML parser. Each
 * element is located by its literal tags, and the text between them is unescaped before it is
 * handed back.
 */
#include "error_reply.h"

namespace AlibabaCloud {
namespace OSS {
namespace internal {

namespace {

// Replaces the five predefined XML entities; anything else stays as written.
std::string Unescape(const std::string& text) {
    static const struct {
        const char* entity;
        char ch;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string out;
    // A single pass that never looks again at what it has produced, so "&amp;lt;" becomes "&lt;"
    // and not "<".
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& e : kEntities) {
                const std::string entity = e.entity;
                if (text.compare(i, entity.size(), entity) == 0) {
                    out.push_back(e.ch);
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    return out;
}

// Takes the first match at any depth, and only an opening tag without attributes. If either tag is
// missing, as in a reply cut short, *value keeps its old content.
bool Element(const std::string& body, const std::string& name, std::string* value) {
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const size_t start = body.find(open);
    if (start == std::string::npos) return false;
    const size_t end = body.find(close, start + open.size());
    if (end == std::string::npos) return false;
    *value = Unescape(body.substr(start + open.size(), end - start - open.size()));
    return true;
}

}  // namespace

bool ParseErrorReply(const std::string& body, std::string* code, std::string* message) {
    // Both searches run before the results are combined; calling them inside the || would skip the
    // message whenever a code was found.
    const bool hasCode = Element(body, "Code", code);
    const bool hasMessage = Element(body, "Message", message);
    return hasCode || hasMessage;
}

}  // namespace internal
}  // namespace OSS
}  // namespace AlibabaCloud
