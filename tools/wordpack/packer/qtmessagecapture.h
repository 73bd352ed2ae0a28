// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Catches the messages Qt's own parsers log under one category (qt.svg: "Could not parse
// node …") on the current thread, so the packer can turn them into its own warning about the
// file at hand instead of letting them reach the teacher raw. Messages of that category
// outside a capture are dropped; every other message goes on as before.

#include <QString>
#include <QStringList>

namespace ws {

class QtMessageCapture {
public:
    explicit QtMessageCapture(const char* category);
    ~QtMessageCapture();
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    QString category_;
    QStringList messages_;
    QtMessageCapture* outer_;
    friend struct QtMessageCaptureAccess;
};

}  // namespace ws
