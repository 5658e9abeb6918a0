/*
 * Looks texts up in a table set by setTranslations and, for the first entry whose key matches,
 * writes that entry's translation into the caller's buffer, filling in a number carried over from
 * a "%d" key. Matching compares bytes exactly, except that one "%d" hole in a key matches an
 * optional minus sign followed by 1 to 18 decimal digits. The table pointer and its size are
 * shared file state; with no table set, translate returns its input untouched.
 */
#include "platform/text/translation.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace plat::text {
namespace {

const Translation* table = nullptr;
size_t tableSize = 0;

// Matches `text` against `key`; for a key with "%d", the number found goes into `number`.
bool matches(std::string_view text, std::string_view key, bool& hasNumber, long long& number) {
    const size_t hole = key.find("%d");
    hasNumber = hole != std::string_view::npos;
    if (!hasNumber) return text == key;
    const std::string_view before = key.substr(0, hole), after = key.substr(hole + 2);
    // The text must hold the key's fixed parts plus at least one byte for the number, so `digits`
    // below is never empty when front() is read.
    if (text.size() < before.size() + after.size() + 1 || !text.starts_with(before) ||
        !text.ends_with(after))
        return false;
    std::string_view digits =
        text.substr(before.size(), text.size() - before.size() - after.size());
    const bool negative = digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // A lone "-" leaves no digits and fails. At most 18 digits keep n below 10^18, within long
    // long, so the loop cannot overflow.
    if (digits.empty() || digits.size() > 18) return false;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    number = negative ? -n : n;
    return true;
}

}  // namespace

void setTranslations(const Translation* translations, size_t count) {
    // A count of 0 clears the table even when the pointer is not null, so the lookup loop never
    // runs over an empty table.
    table = count > 0 ? translations : nullptr;
    tableSize = table ? count : 0;
}

const char* translate(const char* text, int& count, char (&buffer)[kMaxTranslatedText]) {
    if (!table || !text || count < -1) return text;
    const std::string_view original(text,
                                    count == -1 ? std::strlen(text) : static_cast<size_t>(count));
    // Entries are tried in order and the first match wins. For example, key "Stage %d" matches
    // "Stage 12" with number 12, and a translation "Level %d" yields "Level 12".
    for (size_t i = 0; i < tableSize; ++i) {
        bool hasNumber = false;
        long long number = 0;
        if (!matches(original, table[i].original, hasNumber, number)) continue;
        const std::string_view out = table[i].translated;
        // If the key had a hole but the translation has none, the number is dropped and the
        // translation is copied as it stands.
        const size_t hole = hasNumber ? out.find("%d") : std::string_view::npos;
        int n;
        if (hole == std::string_view::npos) {
            n = std::snprintf(buffer, sizeof buffer, "%.*s", static_cast<int>(out.size()),
                              out.data());
        } else {
            n = std::snprintf(buffer, sizeof buffer, "%.*s%lld%.*s", static_cast<int>(hole),
                              out.data(), number, static_cast<int>(out.size() - hole - 2),
                              out.data() + hole + 2);
        }
        if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) return text;  // never cut short
        // snprintf has NUL-terminated the buffer, so the caller measures the translation up to its
        // NUL.
        count = -1;
        return buffer;
    }
    return text;
}

}  // namespace plat::text
