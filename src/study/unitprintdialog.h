// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "打印…" for a unit chosen in 选择词库: word cards or a dictation sheet, with their options,
// to a print preview, a printer (Qt's print dialog, which also prints to a PDF file) or a PDF
// file chosen here. WordSheets draws; this window only chooses.

#include "study/wordsheets.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;

namespace ws {

class ModuleDB2;
struct Services;

class UnitPrintDialog : public QDialog {
    Q_OBJECT
public:
    // `title`: the pack and unit, as the sheet names them ("示例词库 · 第1册 第2单元").
    UnitPrintDialog(std::vector<SheetWord> words, QString title, const Services& services, QWidget* parent = nullptr);

    QRadioButton* optCards = nullptr;
    QRadioButton* optDictation = nullptr;
    QCheckBox* chkBack = nullptr;     // the Chinese on a mirrored back page
    QCheckBox* chkShuffle = nullptr;  // the dictation's words in a new order
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPdf = nullptr;
    QPushButton* cmdClose = nullptr;

    // The unit's words from `db`; a unit that cannot be read is told in a message box (false).
    static bool ReadUnit(ModuleDB2& db, int16_t book, int16_t unit, const Services& services,
                         std::vector<SheetWord>* words);
    // Shows this window over `parent` for those words.
    static void Show(std::vector<SheetWord> words, int16_t book, int16_t unit, const QString& packTitle,
                     const Services& services, QWidget* parent);

    // Draws the chosen sheet; false (and a message box) when the device cannot be painted on.
    bool Draw(QPagedPaintDevice& device);
    bool SavePdf(const QString& path);
    const std::vector<SheetWord>& words() const { return words_; }
    const QString& title() const { return title_; }

private:
    void Preview();
    void Print();
    void AskAndSavePdf();
    void ShowChoices();

    std::vector<SheetWord> words_;
    QString title_;
    const Services& services_;
};

}  // namespace ws
