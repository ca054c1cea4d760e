/*
 * Checks, escapes and shortens text for the JSON writer and the log. IsValidText steps through a
 * string by the lengths SequenceLength reports, and a length of 0 stops it. AppendJsonString and
 * LogExcerpt work byte by byte and do no validation themselves.
 */
#include "td_text.h"

#include <cstdio>

namespace thinkingdata {
namespace internal {

namespace {

constexpr std::size_t kExcerptBytes = 256;

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Length of the well-formed sequence starting at text[i], 0 when there is none.
std::size_t SequenceLength(const std::string& text, std::size_t i) {
    // Requires i to be inside the text. The cast keeps bytes above 0x7F from comparing as negative
    // where char is signed.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const std::size_t left = text.size() - i;
    const unsigned char lead = at(i);
    if (InRange(lead, 0x20, 0x7E) || lead == 0x09 || lead == 0x0A || lead == 0x0D) return 1;
    // {lowest lead, highest lead, second byte low, second byte high, total length}
    struct Form {
        unsigned char lead_low, lead_high, second_low, second_high;
        std::size_t length;
    };
    // The narrowed second bytes do the strict part: after E0 they shut out overlong forms, after
    // ED surrogates, after F4 values above U+10FFFF. Leads C0, C1 and F5 upwards match no row.
    static const Form kForms[] = {
        {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
        {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
        {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    // The lead ranges do not overlap, so the first match decides. E2 82 AC matches the E1 to EC
    // row, 82 and AC are in range, and the result is 3.
    for (const Form& form : kForms) {
        if (!InRange(lead, form.lead_low, form.lead_high)) continue;
        // The length test comes first, so a sequence cut off at the end is refused without reading
        // past it.
        if (left < form.length || !InRange(at(i + 1), form.second_low, form.second_high)) return 0;
        for (std::size_t k = 2; k < form.length; ++k) {
            if (!InRange(at(i + k), 0x80, 0xBF)) return 0;
        }
        return form.length;
    }
    return 0;
}

}  // namespace

bool IsValidText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void AppendJsonString(const std::string& text, std::string* out) {
    out->push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"': out->append("\\\""); break;
            case '\\': out->append("\\\\"); break;
            case '\b': out->append("\\b"); break;
            case '\f': out->append("\\f"); break;
            case '\n': out->append("\\n"); break;
            case '\r': out->append("\\r"); break;
            case '\t': out->append("\\t"); break;
            default:
                // The cast sends UTF-8 bytes to the copying branch even where char is signed, so c
                // is never negative when it is widened below.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out->append(escape);
                } else {
                    out->push_back(c);
                }
        }
    }
    out->push_back('"');
}

std::string LogExcerpt(const std::string& text) {
    std::string excerpt;
    // The limit counts source bytes, so escapes can make the excerpt longer, and the cut may fall
    // inside a multi-byte character.
    const std::size_t shown = text.size() < kExcerptBytes ? text.size() : kExcerptBytes;
    for (std::size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Escaping line feeds and other control bytes keeps outside text from breaking up the log:
        // a line feed shows as \x0a.
        if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
            excerpt.append(escape);
        } else {
            excerpt.push_back(static_cast<char>(c));
        }
    }
    // A text of 300 bytes shows its first 256, then "... (300 bytes)".
    if (shown < text.size()) excerpt += "... (" + std::to_string(text.size()) + " bytes)";
    return excerpt;
}

}  // namespace internal
}  // namespace thinkingdata
