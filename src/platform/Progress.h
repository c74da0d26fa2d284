#pragma once

#include <QtGlobal>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

// How far long work has come: done of total units; a total of 0 says the work cannot tell how far it is. The answer
// says whether to go on: false once the user has cancelled, and the work then stops at the next point where it can
// leave nothing half written. A report that answers nothing always goes on.
class Progress
{
public:
    Progress() = default;
    template <typename Report>
        requires(!std::same_as<std::decay_t<Report>, Progress>) && std::is_invocable_v<Report &, qint64, qint64>
    Progress(Report report) // NOLINT(google-explicit-constructor): any report is a Progress
    {
        if constexpr (std::is_convertible_v<std::invoke_result_t<Report &, qint64, qint64>, bool>) {
            m_report = std::move(report);
        } else {
            m_report = [report = std::move(report)](qint64 done, qint64 total) mutable {
                report(done, total);
                return true;
            };
        }
    }

    // Reports; false when the work is to stop.
    bool operator()(qint64 done, qint64 total) const { return !m_report || m_report(done, total); }
    explicit operator bool() const { return bool(m_report); }

private:
    std::function<bool(qint64, qint64)> m_report;
};
