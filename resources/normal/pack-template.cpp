// Zips the parts of a template, kept as text in the repository, into the package the program ships:
//
//     veskaro_pack_template <output> <folder>...
//
// A part in a later folder replaces the part of the same name in an earlier one, so that the templates can share
// their common parts. [Content_Types].xml goes first, then the other parts by name; every part carries the same
// time, so that the same sources always give the same bytes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <zip.h>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output> <folder>...\n", argv[0]);
        return 2;
    }
    std::map<std::string, fs::path> parts;
    for (int i = 2; i < argc; ++i) {
        const fs::path folder(argv[i]);
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            parts[fs::relative(entry.path(), folder).generic_string()] = entry.path();
        }
    }
    std::vector<std::string> names;
    for (const auto &part : parts)
        names.push_back(part.first);
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string &name) { return name == "[Content_Types].xml"; });

    const std::string output = argv[1];
    const std::string partial = output + ".part";
    int error = 0;
    zip_t *archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::fprintf(stderr, "cannot create %s (libzip error %d)\n", partial.c_str(), error);
        return 1;
    }
    std::vector<std::string> contents; // kept until zip_close, which reads them
    contents.reserve(names.size());
    const time_t fixedTime = 1767225600; // 2026-01-01
    for (const std::string &name : names) {
        std::ifstream in(parts[name], std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string &content = contents.back();
        zip_source_t *source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), fixedTime, 0) < 0) {
            std::fprintf(stderr, "cannot add %s: %s\n", name.c_str(), zip_strerror(archive));
            if (source && index < 0)
                zip_source_free(source);
            zip_discard(archive);
            return 1;
        }
    }
    if (zip_close(archive) < 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", partial.c_str(), zip_strerror(archive));
        zip_discard(archive);
        return 1;
    }
    std::error_code renamed;
    fs::rename(partial, output, renamed);
    if (renamed) {
        std::fprintf(stderr, "cannot write %s: %s\n", output.c_str(), renamed.message().c_str());
        return 1;
    }
    return 0;
}
