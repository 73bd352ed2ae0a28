// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/learnername.h"

#include <QList>

namespace ws {

// Turns typed text into the one form that is stored and compared, or refuses it; blanks alone trim
// to nothing and are refused.
std::optional<QString> LearnerName(const QString& typed) {
    const QString name = typed.normalized(QString::NormalizationForm_C).trimmed();
    // Code points, because size() would count a character outside the BMP as two.
    const QList<uint> points = name.toUcs4();
    if (points.isEmpty() || points.size() > kLearnerNameMax) return std::nullopt;
    for (uint c : points) {
        const auto category = QChar::category(char32_t(c));
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            return std::nullopt;
    }
    return name;
}

}  // namespace ws
