/*
 * Picks the storage backend from the address's prefix, and builds the rejection text that the
 * backends share.
 */
#include "board/Storage.h"

std::unique_ptr<Storage> openSqliteStorage(const std::string& path, std::string& error);
std::unique_ptr<Storage> openPostgresStorage(const std::string& address, std::string& error);

std::unique_ptr<Storage> openStorage(const std::string& address, std::string& error) {
    // size() > 7 requires something after "sqlite:". A Postgres address is passed on whole, prefix
    // included.
    if (address.rfind("sqlite:", 0) == 0 && address.size() > 7) return openSqliteStorage(address.substr(7), error);
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return openPostgresStorage(address, error);
    error = "the database must be sqlite:PATH or postgresql://...";
    return nullptr;
}

// For example, 3 gives "verification was cut short 3 times".
std::string abandonedReason(int attempts) {
    return "verification was cut short " + std::to_string(attempts) + " times";
}
