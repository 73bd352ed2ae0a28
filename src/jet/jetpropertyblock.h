// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Property blocks ("MR2" + a name chunk + value chunks), as stored in MSysObjects.LvProp.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace ws::jet {

struct Property {
    QString name;
    std::variant<int32_t, QString> value;  // stored as Long or Text
};

// One block with the object's own (unnamed) properties.
QByteArray PropertyBlock(const std::vector<Property>& properties);

}  // namespace ws::jet
