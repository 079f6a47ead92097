// Keeping originals: a copy of each file before its first change, and a journal written before
// every change, so that a run killed at any point still leaves a manifest that tells the truth.
#include "originals/originals_keeper.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "dosname/dos_path.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

constexpr std::string_view originals_folder_name = "ORIGINAL";

bool same_folder(const fs::path& folder, const fs::path& other) {
    if (folder == other) {
        return true;
    }
    std::error_code error;
    return fs::equivalent(folder, other, error);
}

std::optional<std::string> read_text(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return text;
}

// A journal gets longer with every run; once it holds many more records than its names need, it
// is written anew beside the old one and renamed over it, so that nothing is lost at any moment.
constexpr std::size_t spare_records_allowed = 1024;

void compact_if_long(const OriginalsLayout& layout, std::string_view text,
                     const ManifestState& state) {
    const auto records = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (records < spare_records_allowed + 4 * state.entries().size()) {
        return;
    }
    std::vector<const ManifestEntry*> entries;
    entries.reserve(state.entries().size());
    for (const ManifestEntry& entry : state.entries()) {
        entries.push_back(&entry);
    }
    // On failure the long journal, which says the same, stays.
    (void)layout.replace_manifest(manifest_text(entries));
}

}  // namespace

OriginalsLayout OriginalsLayout::of(const fs::path& data_directory) {
    // A folder of that name in other letters is the same folder, as every name here.
    fs::path folder = find_in_folder(data_directory, originals_folder_name)
                          .value_or(data_directory / originals_folder_name);
    return {data_directory, data_directory.parent_path(), std::move(folder)};
}

std::error_code OriginalsLayout::replace_manifest(std::string_view text) const {
    std::error_code error;
    {
        std::ofstream stream(new_manifest(), std::ios::binary | std::ios::trunc);
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!stream.flush()) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        fs::rename(new_manifest(), manifest(), error);
    }
    if (error) {
        // The journal in place stays whole; no half-done copy of it is left beside it.
        std::error_code ignored;
        fs::remove(new_manifest(), ignored);
    }
    return error;
}

fs::path OriginalsLayout::kept_folder(KeptDirectory directory) const {
    return folder / (directory == KeptDirectory::Game ? "GAME" : "DATA");
}

fs::path OriginalsLayout::directory(KeptDirectory directory) const {
    return directory == KeptDirectory::Game ? game_directory : data_directory;
}

OriginalsKeeper::OriginalsKeeper(const fs::path& data_directory, FileCopier& copier)
    : m_layout(OriginalsLayout::of(data_directory)), m_copier(copier) {}

OriginalsKeeper::~OriginalsKeeper() {
    flush();
}

void OriginalsKeeper::flush() {
    if (m_journal.is_open() && !m_failure) {
        (void)write_buffer();
    }
}

std::optional<KeptDirectory> OriginalsKeeper::directory_of(const fs::path& file) const {
    const fs::path folder = file.parent_path();
    if (same_folder(folder, m_layout.data_directory)) {
        return KeptDirectory::Data;
    }
    if (same_folder(folder, m_layout.game_directory)) {
        return KeptDirectory::Game;
    }
    return std::nullopt;
}

// Reads the journal once, drops an unfinished last line, and opens it for appending; the folders
// are made on the first change, so a run that changes nothing leaves nothing.
// (The kept folders are made again if someone took them away.)
std::error_code OriginalsKeeper::open_journal() {
    if (m_journal.is_open() || m_failure) {
        return m_failure;
    }
    const fs::path manifest = m_layout.manifest();
    std::error_code error;
    for (const KeptDirectory directory : {KeptDirectory::Game, KeptDirectory::Data}) {
        if (!error) {
            fs::create_directories(m_layout.kept_folder(directory), error);
        }
    }
    if (error) {
        return m_failure = error;
    }
    if (fs::exists(manifest, error)) {
        const std::optional<std::string> text = read_text(manifest);
        if (!text) {
            return m_failure = std::make_error_code(std::errc::io_error);
        }
        m_state = read_manifest(*text);
        const std::size_t complete = text->rfind('\n') + 1;  // 0 when there is no whole line
        if (complete != text->size()) {
            fs::resize_file(manifest, complete, error);
        }
        if (!error) {
            compact_if_long(m_layout, *text, m_state);
        }
        if (!error) {
            m_journal.open(manifest, std::ios::binary | std::ios::app);
        }
    } else if (!error) {
        m_journal.open(manifest, std::ios::binary | std::ios::app);
        m_buffer.insert(0, manifest_header);
    }
    if (!error && !m_journal.is_open()) {
        error = std::make_error_code(std::errc::permission_denied);
    }
    return m_failure = error;
}

void OriginalsKeeper::record(const ManifestRecord& record) {
    m_buffer += format_record(record);
    m_state.apply(record);
}

// The first time a name is changed: a file there is an original, kept once; no file there means
// whatever the runs leave under the name was added.
std::error_code OriginalsKeeper::start_name(KeptDirectory directory, const fs::path& file,
                                            Keep keep) {
    const std::string name = file.filename().string();
    if (m_state.find(directory, name) != nullptr) {
        return {};
    }
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error))) {
        record({.kind = RecordKind::Added, .directory = directory, .name = name, .digest = {}});
        return {};
    }
    const std::optional<FileDigest> original = m_digester.digest(file);
    if (!original) {
        return std::make_error_code(std::errc::permission_denied);
    }
    const fs::path kept = m_layout.kept_folder(directory) / name;
    bool linked = false;
    if (keep == Keep::ByLink) {
        fs::remove(kept, error);  // a copy made by a run killed before it journaled it
        fs::create_hard_link(file, kept, error);
        linked = !error;  // another file system, or none that links: copied instead
    }
    if (linked) {
        m_linked.emplace_back(file, kept);
    } else if (const std::error_code copy_error = m_copier.copy(file, kept)) {
        return copy_error;
    }
    record({.kind = RecordKind::Kept, .directory = directory, .name = name, .digest = *original});
    return {};
}

void OriginalsKeeper::announce(KeptDirectory directory, const fs::path& file,
                               const LeftState& state) {
    std::string name = file.filename().string();
    record({.kind = state ? RecordKind::WillWrite : RecordKind::WillRemove,
            .directory = directory,
            .name = name,
            .digest = state.value_or(FileDigest{})});
    m_announced.push_back({directory, std::move(name)});
}

std::error_code OriginalsKeeper::write_buffer() {
    if (m_buffer.empty()) {
        return {};
    }
    m_journal.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_journal.flush();
    m_buffer.clear();
    if (!m_journal) {
        m_failure = std::make_error_code(std::errc::io_error);
    }
    return m_failure;
}

std::error_code OriginalsKeeper::before_copy(const fs::path& source, const fs::path& target) {
    const auto directory = directory_of(target);
    if (!directory) {
        return {};
    }
    if (std::error_code error = open_journal();
        error || (error = start_name(*directory, target, Keep::ByLink))) {
        return error;
    }
    const std::optional<FileDigest> copied = m_digester.digest(source);
    if (!copied) {
        return std::make_error_code(std::errc::permission_denied);
    }
    announce(*directory, target, copied);
    return write_buffer();
}

std::error_code OriginalsKeeper::before_remove(const fs::path& file) {
    const auto directory = directory_of(file);
    if (!directory) {
        return {};
    }
    if (std::error_code error = open_journal();
        error || (error = start_name(*directory, file, Keep::ByLink))) {
        return error;
    }
    announce(*directory, file, std::nullopt);
    return write_buffer();
}

std::error_code OriginalsKeeper::before_rename(const fs::path& from, const fs::path& to) {
    const auto directory = directory_of(from);
    if (!directory) {
        return {};
    }
    if (std::error_code error = open_journal();
        error || (error = start_name(*directory, from, Keep::ByCopy)) ||
        (error = start_name(*directory, to, Keep::ByCopy))) {
        return error;
    }
    const std::optional<FileDigest> moved = m_digester.digest(from);
    if (!moved) {
        return std::make_error_code(std::errc::permission_denied);
    }
    announce(*directory, from, std::nullopt);
    announce(*directory, to, moved);
    return write_buffer();
}

void OriginalsKeeper::after_change(bool done) {
    if (!done) {
        // The copy replaces the link; should it fail, the link stays.
        for (const auto& [file, kept] : m_linked) {
            (void)m_copier.copy(file, kept);
        }
    }
    m_linked.clear();
    for (Name& announced : m_announced) {
        record({.kind = done ? RecordKind::Done : RecordKind::NotDone,
                .directory = announced.directory,
                .name = std::move(announced.name),
                .digest = {}});
    }
    m_announced.clear();
}

}  // namespace trevalo
