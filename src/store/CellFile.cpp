#include "store/CellFile.h"

#include "common/Convert.h"
#include "store/ServerDialect.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>

namespace store {

std::string withoutPassword(const std::string& uri) {
    // postgresql://user:secret@host/db -> postgresql://user@host/db; password=secret -> dropped.
    static const std::regex inUri(R"(^(postgres(?:ql)?://[^:/@]*):[^@/]*@)");
    static const std::regex keyword(R"((^|[\s&?])password\s*=\s*('([^'\\]|\\.)*'|[^\s&]*))");
    return std::regex_replace(std::regex_replace(uri, inUri, "$1@"), keyword, "$1password=***");
}

std::optional<ServerLocation> serverLocation(const std::string& databaseFile) {
    namespace fs = std::filesystem;
    const fs::path file(databaseFile);
    const fs::path cellFile = file.parent_path() / ServerCellFile;
    std::error_code ec;
    if (!fs::is_regular_file(cellFile, ec))
        return std::nullopt;
    std::ifstream in(cellFile);
    if (!in)
        throw StoreError("Cannot read the server cell file " + cellFile.string());
    std::string uri, name, line;
    while (std::getline(in, line)) {
        line = common::trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = common::trim(line.substr(0, eq));
        const std::string value = common::trim(line.substr(eq + 1));
        if (key == "server")
            uri = value;
        else if (key == "name")
            name = value;
    }
    if (uri.empty() || name.empty())
        throw StoreError("The server cell file " + cellFile.string() +
                         " needs a line \"server = URI\" and a line \"name = NAME\"");
    std::string stem = server::foldName(file.stem().string());
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return ServerLocation{uri, withoutPassword(uri), server::foldName(name) + "_" + stem,
                          file.filename().string()};
}

void writeServerCell(const std::string& dir, const std::string& uri, const std::string& name) {
    if (name.empty() || name.size() > 40 ||
        !std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
        throw StoreError("The cell name \"" + name + "\" cannot name schemas on the server: " +
                         "use 1 to 40 letters, digits or _");
    const auto path = std::filesystem::path(dir) / ServerCellFile;
    std::ofstream out(path, std::ios::trunc);
    out << "# quorvel cell on a database server\n"
        << "server = " << uri << "\n"
        << "name = " << name << "\n";
    out.close();
    if (!out)
        throw StoreError("Cannot write the server cell file " + path.string());
}

} // namespace store
