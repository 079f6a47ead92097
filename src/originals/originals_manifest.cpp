// The manifest's line format and its replay into the state of each name.
#include "originals/originals_manifest.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace trevalo {
namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEF";

// Bytes at or below space (controls and space itself), DEL and '%' would break the line's words or
// the escape, so names write them as %XX. Bytes from 0x80 up pass as they are.
bool escaped_in_names(unsigned char byte) {
    return byte <= ' ' || byte == '%' || byte == 0x7F;
}

// Writes each escaped byte as '%' and two uppercase hex digits, high half first. A space (0x20)
// becomes %20 and '%' becomes %25, so "100%.1qm" is written "100%25.1qm".
std::string encode_name(std::string_view name) {
    std::string encoded;
    encoded.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped_in_names(byte)) {
            encoded += '%';
            encoded += hex_digits[byte >> 4U];
            encoded += hex_digits[byte & 0xFU];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

// Reverses encode_name, and since from_chars takes either case, lowercase hex is read too. An
// escape without two hex digits after it, or a name that decodes to nothing, gives none.
std::optional<std::string> decode_name(std::string_view encoded) {
    std::string name;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            name += encoded[i];
            continue;
        }
        unsigned value = 0;
        // Needs two characters after the '%'. In "bad%2" the '%' is at 3 and the size is 5, so the
        // line is refused.
        if (i + 2 >= encoded.size()) {
            return std::nullopt;
        }
        const auto [end, error] =
            std::from_chars(encoded.data() + i + 1, encoded.data() + i + 3, value, 16);
        // Both characters must be hex digits: "%zz" stops from_chars at once and is refused.
        if (error != std::errc{} || end != encoded.data() + i + 3) {
            return std::nullopt;
        }
        name += static_cast<char>(value);
        i += 2;
    }
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

// Only these kinds carry the size and hash words between the directory letter and the name.
bool has_digest(RecordKind kind) {
    return kind == RecordKind::Kept || kind == RecordKind::WillWrite;
}

bool known_kind(char letter) {
    return std::string_view("KNWXCU").find(letter) != std::string_view::npos;
}

// Takes the next word off the front of a line.
std::string_view next_word(std::string_view& line) {
    // With no space left, the whole rest is the word and the line becomes empty.
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    return word;
}

template <class Number>
bool parse_number(std::string_view word, Number& value, int base) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // An empty word is refused on its own check, and any trailing character that is not a digit of
    // the base makes the word no number.
    return !word.empty() && error == std::errc{} && end == word.data() + word.size();
}

// The directory letter put before the name keeps the same name in the two directories apart.
// Letter case is kept, so a.dat and A.DAT are two names.
std::string index_key(KeptDirectory directory, std::string_view name) {
    std::string key(1, static_cast<char>(directory));
    key += name;
    return key;
}

}  // namespace

std::string format_record(const ManifestRecord& record) {
    std::string line;
    line += static_cast<char>(record.kind);
    line += ' ';
    line += static_cast<char>(record.directory);
    line += ' ';
    if (has_digest(record.kind)) {
        char numbers[48];
        // Size in decimal, then the hash as 16 lowercase hex digits with leading zeros, each
        // followed by a space. Size 12 gives "12 0123456789abcdef ".
        std::snprintf(numbers, sizeof numbers, "%ju %016jx ",
                      static_cast<std::uintmax_t>(record.digest.size_bytes),
                      static_cast<std::uintmax_t>(record.digest.hash));
        line += numbers;
    }
    line += encode_name(record.name);
    line += '\n';
    return line;
}

std::optional<ManifestRecord> parse_record(std::string_view line) {
    ManifestRecord record;
    const std::string_view kind = next_word(line);
    const std::string_view directory = next_word(line);
    if (kind.size() != 1 || !known_kind(kind[0]) || directory.size() != 1 ||
        (directory[0] != 'G' && directory[0] != 'D')) {
        return std::nullopt;
    }
    record.kind = static_cast<RecordKind>(kind[0]);
    record.directory = static_cast<KeptDirectory>(directory[0]);
    // The name is everything after the digest words, to the end of the line. So "K G 12 0123 "
    // leaves an empty name and is refused.
    if (has_digest(record.kind) && (!parse_number(next_word(line), record.digest.size_bytes, 10) ||
                                    !parse_number(next_word(line), record.digest.hash, 16))) {
        return std::nullopt;
    }
    auto name = decode_name(line);
    if (!name) {
        return std::nullopt;
    }
    record.name = std::move(*name);
    return record;
}

bool ManifestEntry::left_by_program(const LeftState& current) const {
    const auto empty = [](const LeftState& state) { return state && state->size_bytes == 0; };
    // Any state the program confirmed or began to leave counts, so a file from a killed run's
    // change is the program's too.
    if (current == left || std::find(pending.begin(), pending.end(), current) != pending.end()) {
        return true;
    }
    // No file still counts where the program last left, or began to leave, an empty file. Left of
    // size 0 with current none gives true; left of 40 bytes with current none gives false.
    return !current && (empty(left) || std::any_of(pending.begin(), pending.end(), empty));
}

// A K or N record sets original and left together, so a W or X with its C is needed only when left
// differs. The unconfirmed states follow as bare W or X, and replay ends with the same original,
// left and pending. Changes that came back to the original leave no record.
std::vector<ManifestRecord> ManifestEntry::records() const {
    std::vector<ManifestRecord> records;
    const auto change = [&](const LeftState& state) {
        records.push_back({.kind = state ? RecordKind::WillWrite : RecordKind::WillRemove,
                           .directory = directory,
                           .name = name,
                           .digest = state.value_or(FileDigest{})});
    };
    records.push_back({.kind = original ? RecordKind::Kept : RecordKind::Added,
                       .directory = directory,
                       .name = name,
                       .digest = original.value_or(FileDigest{})});
    if (left != original) {
        change(left);
        records.push_back(
            {.kind = RecordKind::Done, .directory = directory, .name = name, .digest = {}});
    }
    for (const LeftState& state : pending) {
        change(state);
    }
    return records;
}

void ManifestState::apply(const ManifestRecord& record) {
    const std::string key = index_key(record.directory, record.name);
    const auto found = m_index.find(key);
    // The first K or N of a key makes its entry, with left equal to the original.
    if (record.kind == RecordKind::Kept || record.kind == RecordKind::Added) {
        if (found != m_index.end()) {
            return;  // a name starts once; a later run keeps nothing more
        }
        LeftState start;
        if (record.kind == RecordKind::Kept) {
            start = record.digest;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.push_back({.directory = record.directory,
                             .name = record.name,
                             .original = start,
                             .left = start,
                             .pending = {}});
        return;
    }
    // Records of any other kind for a name not yet started are dropped.
    if (found == m_index.end()) {
        return;
    }
    ManifestEntry& entry = m_entries[found->second];
    switch (record.kind) {
        case RecordKind::WillWrite:
            entry.pending.emplace_back(record.digest);
            return;
        case RecordKind::WillRemove:
            entry.pending.emplace_back(std::nullopt);
            return;
        // Confirms the latest announced change and drops all earlier unconfirmed ones with it.
        // Pending none then the variant, followed by C, leaves the variant with nothing pending.
        case RecordKind::Done:
            if (!entry.pending.empty()) {
                entry.left = entry.pending.back();
                entry.pending.clear();
            }
            return;
        // Takes back only the latest announcement, so an earlier killed run's pending state stays.
        case RecordKind::NotDone:
            if (!entry.pending.empty()) {
                entry.pending.pop_back();
            }
            return;
        case RecordKind::Kept:
        case RecordKind::Added:
            return;
    }
}

// The pointer is into the entries vector, so an apply that adds a name may move what it points to.
const ManifestEntry* ManifestState::find(KeptDirectory directory, std::string_view name) const& {
    const auto found = m_index.find(index_key(directory, name));
    return found == m_index.end() ? nullptr : &m_entries[found->second];
}

// The header line comes first, then each entry's records() in the order given.
std::string manifest_text(const std::vector<const ManifestEntry*>& entries) {
    std::string text(manifest_header);
    for (const ManifestEntry* entry : entries) {
        for (const ManifestRecord& record : entry->records()) {
            text += format_record(record);
        }
    }
    return text;
}

// The header line parses as no record and is skipped like any other stray line.
ManifestState read_manifest(std::string_view text) {
    ManifestState state;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            break;  // unfinished: the write was cut short
        }
        if (auto record = parse_record(text.substr(0, end))) {
            state.apply(*record);
        }
        text.remove_prefix(end + 1);
    }
    return state;
}

}  // namespace trevalo
