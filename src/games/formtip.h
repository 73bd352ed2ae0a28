// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word tip window: the word's picture and Chinese meaning, the word spoken while the
// window loads, and on the success path the English spelling, which the game writes in.
// OK can be pressed only 2 s after the window has appeared. Closing hides the window; the
// game destroys it and makes a fresh one for every showing.

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

namespace ws {

class AppFolder;
class ClickableLabel;
class ModulePlaySound;
class Timer;
class mdu_MyCrypto;
struct Services;

class FormTip : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOkDelayMs = 2000;

    // Form_Load: SetGameWord with the game's word, then the word is spoken.
    FormTip(const QString& gameWord, const QString& gameWordChinese, const AppFolder& folder,
            mdu_MyCrypto& crypto, ModulePlaySound& sound, const Services& services,
            QWidget* parent = nullptr);
    ~FormTip() override;

    void SetGameWord(const QString& vGameword, const QString& vChinese);
    void LoadWordPic();

    QLabel* lblEnglish() const { return lblEnglish_; }
    void SetEnglishCaption(const QString& english);

    const QString& TipWord() const { return tipWord_; }
    const QString& TipChinese() const { return tipChinese_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void imgWord_Click();
    void Timer1_Timer();
    void cmdOK_Click();

    const AppFolder& folder_;
    mdu_MyCrypto& crypto_;
    ModulePlaySound& sound_;

    QString tipWord_;
    QString tipChinese_;

    ClickableLabel* imgWord_ = nullptr;
    QLabel* lblChinese_ = nullptr;
    QLabel* lblEnglish_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    std::unique_ptr<Timer> timer1_;
};

}  // namespace ws
