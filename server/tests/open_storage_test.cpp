// Which storage --db names, and how the server names it in its log: a
// PostgreSQL address's password never reaches the log.
#include <gtest/gtest.h>

#include "server/storage/open_storage.h"

using namespace vks;

TEST(OpenStorage, TellsPostgresAddressesFromFilesAndHidesTheirPasswords)
{
    struct Case {
        const char* db;
        bool postgres;
        const char* label;
    };
    const Case cases[] = {
        {"/var/lib/vokabron-server/club.db", false, "/var/lib/vokabron-server/club.db"},
        {"postgresql.db", false, "postgresql.db"},
        {"postgresql:///club?host=/run/postgresql", true, "postgresql:///club?host=/run/postgresql"},
        {"postgresql://vokabron@db.example.org/club", true, "postgresql://vokabron@db.example.org/club"},
        {"postgresql://vokabron:s3cret@db.example.org/club", true, "postgresql://vokabron:***@db.example.org/club"},
        {"postgres://vokabron:p@ss:w@10.0.0.11:5432/club", true, "postgres://vokabron:***@10.0.0.11:5432/club"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPostgresAddress(c.db), c.postgres) << c.db;
        EXPECT_EQ(DatabaseLabel(c.db), c.label) << c.db;
    }
}
