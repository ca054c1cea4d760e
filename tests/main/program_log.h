#pragma once

#include "../app/helper_process.h"

#include <QRegularExpression>

#include <string>

namespace orlo_test {

// The text of the program's last log line: every way out ends with the same line, which
// tells that the program's own work is done.
inline std::string LastLogText(const HelperProcess& program) {
    const QRegularExpression record(QStringLiteral(R"(^\[[^\]]+\]\s+\d+\s+\d+\s+[VIWE]\s+\S+:\d+:\s+(.*)$)"));
    QString last;
    for (const QString& line : program.Lines()) {
        const QRegularExpressionMatch match = record.match(line);
        if (match.hasMatch()) last = match.captured(1);
    }
    return last.toStdString();
}

}  // namespace orlo_test
