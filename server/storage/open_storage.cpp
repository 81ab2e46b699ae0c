#include "server/storage/open_storage.h"

#include <filesystem>

#include "server/storage/pg_storage.h"
#include "server/storage/sqlite_storage.h"

namespace vks {

bool IsPostgresAddress(const std::string& db)
{
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::string DatabaseLabel(const std::string& db)
{
    if (!IsPostgresAddress(db))
        return db;
    // postgresql://user:password@host/name?options; the last "@" before the
    // path ends the password.
    const auto scheme = db.find("://") + 3;
    const auto slash = db.find('/', scheme);
    const auto at = db.rfind('@', slash == std::string::npos ? std::string::npos : slash);
    if (at == std::string::npos || at < scheme)
        return db;
    const auto colon = db.find(':', scheme);
    if (colon == std::string::npos || colon > at)
        return db;
    return db.substr(0, colon) + ":***" + db.substr(at);
}

std::unique_ptr<Storage> OpenStorage(const ServerConfig& config)
{
    const auto& l = config.limits;
    if (IsPostgresAddress(config.dbPath))
        return std::make_unique<PgStorage>(config.dbPath, l.busyTimeoutMs, l.dbConnections);
    const auto dbFolder = std::filesystem::path(config.dbPath).parent_path();
    if (!dbFolder.empty())
        std::filesystem::create_directories(dbFolder);
    return std::make_unique<SqliteStorage>(config.dbPath, l.busyTimeoutMs,
                                           (std::filesystem::path(config.dataDir) / "photos").string());
}

} // namespace vks
