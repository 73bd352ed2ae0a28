// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report on paper and in a spreadsheet: a PDF laid out on A4 (the unit table, the chosen
// unit's chart and its words to practise) and every answer as CSV, UTF-8 with a byte-order
// mark so spreadsheet programs read the Chinese right.

#include "progress/progressstore.h"

#include <QString>

#include <vector>

namespace ws {

struct ReportContent {
    std::vector<UnitProgress> units;
    int chosen = -1;  // index into units of the charted unit
    std::vector<RoundShare> history;
    std::vector<PractiseWord> practise;
};

bool WriteReportPdf(const QString& path, const ReportContent& content);
bool WriteAnswersCsv(const QString& path, const std::vector<AnswerRow>& answers);

}  // namespace ws
