#pragma once

// The usage reports the reporter kept while reporting is on, as text for comparing.

#include "modules/ThinkingData/data_reporter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orlo_test {

// "Operation(arg<separator>arg)" of every kept report, oldest first.
inline QStringList PostedReportLines(const QString& separator = QStringLiteral(",")) {
    QStringList lines;
    for (const auto& report : Webcam::DataReporter::Instance()->PostedReports()) {
        QStringList args;
        for (const QVariant& arg : report.arguments) args << arg.toString();
        lines << report.operation + "(" + args.join(separator) + ")";
    }
    return lines;
}

}  // namespace orlo_test
