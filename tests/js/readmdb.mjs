// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what mdb-reader (an Access reader that shares no code with mdbtools) sees in a
// plain .mdb file, as JSON: table names, the decoded header password, and every user
// table's columns, row count and rows.
// Usage: node readmdb.mjs FILE
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const file = process.argv[2];
if (!file) {
    console.error("usage: node readmdb.mjs FILE");
    process.exit(2);
}
try {
    const reader = new MDBReader(readFileSync(file));
    const tables = {};
    for (const name of reader.getTableNames()) {
        const table = reader.getTable(name);
        tables[name] = {
            columns: table.getColumns().map((c) => ({ name: c.name, type: c.type, size: c.size })),
            rowCount: table.rowCount,
            rows: table.getData(),
        };
    }
    const out = {
        tables,
        systemTables: reader.getTableNames({ normalTables: false, systemTables: true }),
        password: reader.getPassword() ?? "",
    };
    process.stdout.write(JSON.stringify(out));
} catch (e) {
    console.error(String(e && e.stack ? e.stack : e));
    process.exit(1);
}
