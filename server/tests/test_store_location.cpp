// What --db names: a PostgreSQL URI, "sqlite:FILE" or a plain file; and how it is shown in
// messages (never with a password).
#include "store/store_location.h"

#include <gtest/gtest.h>

using namespace qinglan::caseservice;

namespace {

TEST(StoreLocation, ChoosesTheStoreByTheFormOfDb) {
    struct Case {
        std::string db;
        bool valid;
        StoreKind kind;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"cases.db", true, StoreKind::Sqlite, "cases.db"},
        {"/var/lib/qinglan/cases.db", true, StoreKind::Sqlite, "/var/lib/qinglan/cases.db"},
        {"sqlite:/tmp/a.db", true, StoreKind::Sqlite, "/tmp/a.db"},
        {"sqlite:postgresql://x", true, StoreKind::Sqlite, "postgresql://x"},  // a (strange) file name
        {"postgresql://qinglan@db.internal/qinglan", true, StoreKind::Postgresql,
         "postgresql://qinglan@db.internal/qinglan"},
        {"postgres://u:p@127.0.0.1:5433/cases?sslmode=require", true, StoreKind::Postgresql,
         "postgres://u:p@127.0.0.1:5433/cases?sslmode=require"},
        {"sqlite:", false, StoreKind::Sqlite, ""},
        {"", false, StoreKind::Sqlite, ""},
        {"postgresql://host/db?nosuchoption=1", false, StoreKind::Postgresql, ""},
        {"postgresql://[::1/db", false, StoreKind::Postgresql, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto location = parseStoreLocation(c.db, error);
        ASSERT_EQ(location.has_value(), c.valid) << c.db << ": " << error;
        if (!location) {
            EXPECT_FALSE(error.empty()) << c.db;
            continue;
        }
        EXPECT_EQ(location->kind, c.kind) << c.db;
        EXPECT_EQ(location->where, c.where) << c.db;
    }
}

TEST(StoreLocation, DescriptionNamesTheDatabaseButNoPassword) {
    struct Case {
        std::string db;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"postgresql://qinglan:s3cret@db.internal:5433/cases",
         "PostgreSQL database cases as qinglan on db.internal:5433"},
        {"postgresql://qinglan@db.internal/cases?password=s3cret",
         "PostgreSQL database cases as qinglan on db.internal:5432"},
        {"postgresql:///cases", "PostgreSQL database cases as (default user) on (default host):5432"},
        {"sqlite:/tmp/a.db", "/tmp/a.db"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto location = parseStoreLocation(c.db, error);
        ASSERT_TRUE(location) << c.db << ": " << error;
        const auto description = describeStoreLocation(*location);
        EXPECT_EQ(description, c.description) << c.db;
        EXPECT_EQ(description.find("s3cret"), std::string::npos) << c.db;
    }
}

}  // namespace
