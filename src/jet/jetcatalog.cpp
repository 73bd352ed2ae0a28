// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jetcatalog.h"

#include "jet/jetpropertyblock.h"

namespace ws::jet {

namespace {

// Builds what a new database starts with: the definitions of the four engine tables, and the
// MSysObjects rows for them, for Access's containers and for the user tables. The parts depend on
// each other by position. CatalogRow fills cells by the CatalogColumn numbers, which must match
// the column order given for MSysObjects, and the engine tables' ids are counted from 2 in the
// order SystemTables returns them. Only the MSysDb row carries encoded bytes, which come from
// PropertyBlock.
constexpr uint8_t kSysFixed = kFixedLength | kUpdatable | kMaintainedByEngine;
constexpr uint8_t kSysVar = kUpdatable | kMaintainedByEngine;

Column Fixed(const char* name, ColumnType type, uint16_t length) {
    return Column{QString::fromLatin1(name), type, length, kSysFixed, 0};
}
// `extra` adds flags to the usual ones, such as kHoldsSid for Owner and SID. The cast is needed
// because OR on two uint8_t values yields an int, which the braces will not narrow.
Column Var(const char* name, ColumnType type, uint16_t length, uint8_t extra = 0) {
    return Column{QString::fromLatin1(name), type, length, static_cast<uint8_t>(kSysVar | extra), 0};
}

Table SystemTable(const char* name, std::vector<Column> columns, std::vector<Index> indexes) {
    Table t;
    t.name = QString::fromLatin1(name);
    t.system = true;
    t.columns = std::move(columns);
    t.indexes = std::move(indexes);
    t.definitionSortedByName = true;
    return t;
}

Index Idx(const char* name, std::vector<int> columns, uint8_t flags, bool primary = false) {
    return Index{QString::fromLatin1(name), std::move(columns), flags, primary};
}

// Cells not set here, LvProp among them, keep a default-constructed Value, so the caller fills in
// whatever else an object needs.
Row CatalogRow(int32_t id, int32_t parent, const QString& name, int16_t type, uint32_t flags, double date) {
    Row r(kCatColumnCount);
    r[kCatId] = int64_t{id};
    r[kCatParentId] = int64_t{parent};
    r[kCatName] = name;
    r[kCatType] = int64_t{type};
    r[kCatDateCreate] = date;
    r[kCatDateUpdate] = date;
    // Going through int32_t turns 0x80000000 into -2147483648, which fits a Long column; as plain
    // 2147483648 it would fail the range check in PutFixed.
    r[kCatFlags] = int64_t{static_cast<int32_t>(flags)};
    return r;
}

}  // namespace

std::vector<Table> SystemTables() {
    constexpr uint16_t kText = 510;  // 255 characters
    std::vector<Table> tables;
    // These columns stand in the order of the CatalogColumn enum; moving one without the other
    // would put CatalogRow's values in the wrong cells.
    tables.push_back(SystemTable(
        "MSysObjects",
        {Fixed("Id", ColumnType::Long, 4), Fixed("ParentId", ColumnType::Long, 4),
         Var("Name", ColumnType::Text, kText), Fixed("Type", ColumnType::Integer, 2),
         Fixed("DateCreate", ColumnType::DateTime, 8), Fixed("DateUpdate", ColumnType::DateTime, 8),
         Var("Owner", ColumnType::Binary, kText, kHoldsSid), Fixed("Flags", ColumnType::Long, 4),
         Var("Database", ColumnType::Memo, 0), Var("Connect", ColumnType::Memo, 0),
         Var("ForeignName", ColumnType::Text, kText), Var("RmtInfoShort", ColumnType::Binary, kText),
         Var("RmtInfoLong", ColumnType::Ole, 0), Var("Lv", ColumnType::Ole, 0),
         Var("LvProp", ColumnType::Ole, 0), Var("LvModule", ColumnType::Ole, 0),
         Var("LvExtra", ColumnType::Ole, 0)},
        {Idx("ParentIdName", {kCatParentId, kCatName}, 0x81), Idx("Id", {kCatId}, 0x81, true)}));
    tables.push_back(SystemTable(
        "MSysACEs",
        {Fixed("ObjectId", ColumnType::Long, 4), Var("SID", ColumnType::Binary, kText, kHoldsSid),
         Fixed("ACM", ColumnType::Long, 4), Fixed("FInheritable", ColumnType::Boolean, 1)},
        {Idx("ObjectId", {0}, 0x88)}));
    tables.push_back(SystemTable(
        "MSysQueries",
        {Fixed("ObjectId", ColumnType::Long, 4), Fixed("Attribute", ColumnType::Byte, 1),
         Var("Order", ColumnType::Binary, kText), Var("Name1", ColumnType::Text, kText),
         Var("Name2", ColumnType::Text, kText), Var("Expression", ColumnType::Memo, 0),
         Fixed("Flag", ColumnType::Integer, 2), Fixed("LvExtra", ColumnType::Long, 4)},
        {Idx("ObjectIdAttribute", {0, 1, 2}, 0x81, true)}));
    // Index columns are zero-based positions in the column list: 0 is szRelationship, 4 szObject
    // and 6 szReferencedObject, so inserting a column shifts them.
    tables.push_back(SystemTable(
        "MSysRelationships",
        {Var("szRelationship", ColumnType::Text, kText), Fixed("grbit", ColumnType::Long, 4),
         Fixed("ccolumn", ColumnType::Long, 4), Fixed("icolumn", ColumnType::Long, 4),
         Var("szObject", ColumnType::Text, kText), Var("szColumn", ColumnType::Text, kText),
         Var("szReferencedObject", ColumnType::Text, kText),
         Var("szReferencedColumn", ColumnType::Text, kText)},
        {Idx("szRelationship", {0}, 0x82), Idx("szObject", {4}, 0x82),
         Idx("szReferencedObject", {6}, 0x82)}));
    return tables;
}

std::vector<Row> CatalogRows(const std::vector<UserTableEntry>& userTables, double date) {
    const auto L = [](const char* s) { return QString::fromLatin1(s); };
    std::vector<Row> rows;
    rows.push_back(CatalogRow(kTablesId, kRootParentId, L("Tables"), 3, kSystemObjectFlag, date));
    rows.push_back(CatalogRow(kDatabasesId, kRootParentId, L("Databases"), 3, kSystemObjectFlag, date));
    rows.push_back(CatalogRow(kRelationshipsId, kRootParentId, L("Relationships"), 3, kSystemObjectFlag, date));
    Row db = CatalogRow(kMSysDbId, kDatabasesId, L("MSysDb"), 2, kSystemObjectFlag, date);
    // "08.50" is the Access 2000 file format. Name AutoCorrect is off, so Access asks for
    // no name maps on the tables.
    db[kCatLvProp] = PropertyBlock({{L("AccessVersion"), L("08.50")},
                                    {L("ANSI Query Mode"), int32_t{0}},
                                    {L("Perform Name AutoCorrect"), int32_t{0}},
                                    {L("Track Name AutoCorrect Info"), int32_t{0}}});
    rows.push_back(db);
    const char* engineTables[] = {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships"};
    // Ids 2 to 5 are the tables' definition pages, so the names must stay in the order of
    // SystemTables.
    for (int i = 0; i < 4; ++i)
        rows.push_back(CatalogRow(2 + i, kTablesId, L(engineTables[i]), kTableType, kSystemObjectFlag, date));
    // Access's containers and documents carry negative ids counted up from INT32_MIN.
    const char* containers[] = {"DataAccessPages", "Forms", "Modules", "Reports", "Scripts", "SysRel"};
    // The six containers take -2147483648 to -2147483643, and the two documents below go on with
    // -2147483642 and -2147483641.
    int32_t next = INT32_MIN;
    for (const char* c : containers) rows.push_back(CatalogRow(next++, kRootParentId, L(c), 3, 0, date));
    // Negative because Type is a signed 16-bit column: 0x800B is 32779 unsigned, and 32779 - 65536
    // = -32757.
    const int16_t kDocumentType = -32757;  // 0x800B
    rows.push_back(CatalogRow(next++, kDatabasesId, L("SummaryInfo"), kDocumentType, 0, date));
    rows.push_back(CatalogRow(next++, kDatabasesId, L("UserDefined"), kDocumentType, 0, date));
    // A user table's id is its definition page, so those pages must be assigned before this
    // function is called.
    for (const UserTableEntry& t : userTables)
        rows.push_back(CatalogRow(static_cast<int32_t>(t.definitionPage), kTablesId, t.name, kTableType, 0, date));
    return rows;
}

}  // namespace ws::jet
