// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system catalog of a new database as Access 2000 makes it: the four engine tables
// (MSysObjects on page 2, MSysACEs, MSysQueries, MSysRelationships) and the catalog rows
// of the engine's and Access's container objects.

#include "jet/jetschema.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ws::jet {

constexpr int32_t kRootParentId = 0x0F000000;
constexpr int32_t kTablesId = 0x0F000001;
constexpr int32_t kDatabasesId = 0x0F000002;
constexpr int32_t kRelationshipsId = 0x0F000003;
constexpr int32_t kMSysDbId = 0x10000000;
constexpr uint32_t kSystemObjectFlag = 0x80000000u;
constexpr int16_t kTableType = 1;

// Column numbers of MSysObjects.
enum CatalogColumn {
    kCatId, kCatParentId, kCatName, kCatType, kCatDateCreate, kCatDateUpdate, kCatOwner, kCatFlags,
    kCatDatabase, kCatConnect, kCatForeignName, kCatRmtInfoShort, kCatRmtInfoLong, kCatLv,
    kCatLvProp, kCatLvModule, kCatLvExtra, kCatColumnCount
};

// The four engine tables, without rows, MSysObjects first. Their definitions take pages
// 2 to 5, so an object's id is its definition page.
std::vector<Table> SystemTables();

struct UserTableEntry {
    QString name;
    uint32_t definitionPage = 0;
};

// The MSysObjects rows of a new database holding `userTables`, all dated `date` (days
// since 1899-12-30), in the order Access writes them.
std::vector<Row> CatalogRows(const std::vector<UserTableEntry>& userTables, double date);

}  // namespace ws::jet
