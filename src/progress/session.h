// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who is learning and in which pack, for one run of the window. The shell owns it and hands
// it to the recorder (whose rounds it keys), the review, the report and the class sync. A
// change is one call, and every listener hears it once — also a call that keeps the learner,
// which says the learners themselves changed (a name, a child added).

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace ws {

struct SessionValue {
    qint64 learner = 0;  // 0: the store's first learner, until the store says who that is
    QString pack;        // empty for the sample pack, else the own pack's name in packs/
};

class Session {
public:
    using Heard = std::function<void(const SessionValue&)>;

    // Stops the listening it stands for when it goes.
    class Hearing {
    public:
        Hearing() = default;
        Hearing(Hearing&&) noexcept = default;
        Hearing& operator=(Hearing&& other) noexcept;
        ~Hearing();

    private:
        friend class Session;
        Hearing(std::weak_ptr<std::map<int, Heard>> listeners, int id)
            : listeners_(std::move(listeners)), id_(id) {}
        std::weak_ptr<std::map<int, Heard>> listeners_;
        int id_ = 0;
    };

    explicit Session(SessionValue value = {}) : value_(std::move(value)) {}

    const SessionValue& value() const { return value_; }
    qint64 learner() const { return value_.learner; }
    const QString& pack() const { return value_.pack; }

    void ChangeLearner(qint64 learner);
    void ChangePack(QString pack);
    // In the order they began to listen; a listener may change the session again.
    [[nodiscard]] Hearing Listen(Heard heard);

private:
    void Tell();

    SessionValue value_;
    std::shared_ptr<std::map<int, Heard>> listeners_ = std::make_shared<std::map<int, Heard>>();
    int next_ = 0;
};

}  // namespace ws
