// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/unitprintdialog.h"

#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/twips.h"
#include "platform/services.h"
#include "store/storeerror.h"
#include "study/bookchooser.h"
#include "study/unitsheetwords.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace ws {

namespace {
// Offers the two printed sheets of a unit and sends the chosen one to a device. Show builds the
// title and runs the dialog; the preview, print and PDF buttons each prepare a paint device and
// end in Draw. Draw reads the radio buttons and check boxes at that moment, calls WordSheets and
// reports a failure, so its callers need no message of their own for that. The words and title are
// fixed at construction, while the services are held by reference and must outlive the dialog.
const char16_t kCaption[] = u"打印";
}

UnitPrintDialog::UnitPrintDialog(std::vector<SheetWord> words, QString title, const Services& services,
                                 QWidget* parent)
    : QDialog(parent), words_(std::move(words)), title_(std::move(title)), services_(services) {
    setObjectName("UnitPrintDialog");
    setWindowTitle(QStringLiteral("打印 %1").arg(title_));
    SetBackColor(this, colours::kBack);
    setFont(DesignFont(QStringLiteral("宋体"), 12));
    // Both radio buttons are direct children of the dialog, so Qt makes them exclusive: checking
    // one unchecks the other. That is why the `toggled` signal of optCards alone is enough to
    // follow the choice.
    optCards = new QRadioButton(QStringLiteral("单词卡片（每页 8 张）"), this);
    optCards->setObjectName("optCards");
    optCards->setChecked(true);
    chkBack = new QCheckBox(QStringLiteral("背面印中文（双面打印）"), this);
    chkBack->setObjectName("chkBack");
    optDictation = new QRadioButton(QStringLiteral("听写纸（最后一页是答案）"), this);
    optDictation->setObjectName("optDictation");
    chkShuffle = new QCheckBox(QStringLiteral("打乱顺序"), this);
    chkShuffle->setObjectName("chkShuffle");
    cmdPreview = new QPushButton(QStringLiteral("预览…"), this);
    cmdPreview->setObjectName("cmdPreview");
    cmdPrint = new QPushButton(QStringLiteral("打印…"), this);
    cmdPrint->setObjectName("cmdPrint");
    cmdPdf = new QPushButton(QStringLiteral("存为 PDF…"), this);
    cmdPdf->setObjectName("cmdPdf");
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName("cmdClose");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optCards);
    auto indented = [&](QWidget* w) {
        auto* row = new QHBoxLayout;
        row->addSpacing(24);
        row->addWidget(w);
        layout->addLayout(row);
    };
    indented(chkBack);
    layout->addWidget(optDictation);
    indented(chkShuffle);
    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdPdf, cmdClose}) {
        // The chooser's buttons, grown where a caption needs it.
        b->setMinimumSize(TwipsRect(0, 0, 1335, 435).size().expandedTo(b->sizeHint()));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Room for the whole title beside the title bar's icon and buttons, within reason.
    const int titleWide = QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) + 160;
    // The upper bound is raised to the size hint because std::clamp needs low <= high. With a hint
    // of 400, a title needing 660 gives 660 and one needing 1060 gives 720; with a hint of 800 the
    // width is 800.
    resize(std::clamp(titleWide, sizeHint().width(), std::max(sizeHint().width(), 720)), sizeHint().height());

    connect(optCards, &QRadioButton::toggled, this, &UnitPrintDialog::ShowChoices);
    connect(cmdPreview, &QPushButton::clicked, this, &UnitPrintDialog::Preview);
    connect(cmdPrint, &QPushButton::clicked, this, &UnitPrintDialog::Print);
    connect(cmdPdf, &QPushButton::clicked, this, &UnitPrintDialog::AskAndSavePdf);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // optCards was checked before its signal was connected, so the first state of the options is
    // set by hand.
    ShowChoices();
}

bool UnitPrintDialog::ReadUnit(ModuleDB2& db, int16_t book, int16_t unit, const Services& services,
                               std::vector<SheetWord>* words) {
    try {
        *words = UnitSheetWords(db, book, unit);
    } catch (const StoreError& e) {
        services.prompter->Ask(QStringLiteral("无法读取这个单元的单词。\n\n%1").arg(e.message()),
                               QString::fromUtf16(kCaption), PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    return !words->empty();  // a unit without words: the word store has said so already
}

void UnitPrintDialog::Show(std::vector<SheetWord> words, int16_t book, int16_t unit, const QString& packTitle,
                           const Services& services, QWidget* parent) {
    const QString unitTitle = BookChooser::BookTitle(book) + QLatin1Char(' ') + BookChooser::UnitTitle(unit);
    const QString title = packTitle.isEmpty() ? unitTitle : packTitle + QStringLiteral(" · ") + unitTitle;
    // The dialog is a child of `parent` and dies with it. The QPointer then turns null and the
    // delete below does nothing, where a plain pointer would be deleted twice.
    QPointer<UnitPrintDialog> dialog = new UnitPrintDialog(std::move(words), title, services, parent);
    services.modal->ShowModal(dialog);
    delete dialog.data();
}

void UnitPrintDialog::ShowChoices() {
    // A disabled box keeps its tick, so the option is back when the user returns to that sheet.
    // Draw looks at each box only for the sheet it belongs to.
    chkBack->setEnabled(optCards->isChecked());
    chkShuffle->setEnabled(!optCards->isChecked());
}

bool UnitPrintDialog::Draw(QPagedPaintDevice& device) {
    // Shuffled works on a copy: words_ keeps the reader's order, and unticking the box brings it
    // back.
    const bool drawn = optCards->isChecked()
                           ? WordSheets::DrawCards(device, words_, chkBack->isChecked())
                           : WordSheets::DrawDictation(
                                 device, chkShuffle->isChecked() ? WordSheets::Shuffled(words_, *services_.random) : words_,
                                 title_);
    if (!drawn)
        services_.prompter->Ask(QStringLiteral("无法打印：打印机或文件不能使用。"), QString::fromUtf16(kCaption),
                                PromptButtons::Ok, PromptIcon::Critical);
    return drawn;
}

bool UnitPrintDialog::SavePdf(const QString& path) {
    bool drawn = false;
    {
        // The inner block destroys the writer, and so lets go of the file, before the message says
        // that it was saved.
        QPdfWriter pdf(path);
        pdf.setTitle(title_);
        pdf.setCreator(QStringLiteral("wordstudy"));
        // Must come before Draw, which turns millimetres into pixels by the device's resolution:
        // at 300 dpi, 10 mm are about 118 pixels.
        pdf.setResolution(300);
        drawn = Draw(pdf);
    }
    if (drawn)
        services_.prompter->Ask(QStringLiteral("已保存到 %1").arg(QDir::toNativeSeparators(path)),
                                QString::fromUtf16(kCaption), PromptButtons::Ok, PromptIcon::Information);
    return drawn;
}

void UnitPrintDialog::Preview() {
    // Declared before the preview, which keeps a pointer to it, so that it is destroyed after it.
    // The preview asks for the pages through paintRequested, and may do so more than once.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(windowTitle());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Draw(*p); });
    preview.exec();
}

void UnitPrintDialog::Print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(windowTitle());
    // Drawing sets the page to A4 portrait after this dialog has closed, so that layout is
    // requested whatever paper was picked here. Cancelling draws nothing.
    if (dialog.exec() == QDialog::Accepted) Draw(printer);
}

void UnitPrintDialog::AskAndSavePdf() {
    const QString kind = optCards->isChecked() ? QStringLiteral("单词卡片") : QStringLiteral("听写纸");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The two-argument arg() fills both places in one pass, so a "%1" inside the title stays as it
    // is. A "/" would be taken for a folder: the title "A/B" is offered as "A-B".
    QString name = QStringLiteral("%1 %2.pdf").arg(kind, title_);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString path = QFileDialog::getSaveFileName(this, windowTitle(), QDir(dir).filePath(name),
                                                      QStringLiteral("PDF (*.pdf)"));
    // The path is empty when the file dialog was cancelled.
    if (!path.isEmpty()) SavePdf(path);
}

}  // namespace ws
