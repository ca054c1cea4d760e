// Every picture path written literally in the program's QML names a picture that exists:
// a missing alias only shows as an empty image and a warning at run time.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <string>

#include <gtest/gtest.h>

namespace {

// The missing ones, one per line.
std::string MissingPictures() {
  static const QRegularExpression kPath(QStringLiteral("[\"'](?:qrc:|:)?/image/([A-Za-z0-9_./-]+)[\"']"));
  QSet<QString> missing;
  QDirIterator it(QStringLiteral(":/qml"), QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (!file.endsWith(QLatin1String(".qml")) && !file.endsWith(QLatin1String(".js")))
      continue;
    if (file.endsWith(QLatin1String("/theme/Theme.qml")))  // its comment shows the forms
      continue;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
      missing.insert(file + QStringLiteral(" (unreadable)"));
      continue;
    }
    const QString text = QString::fromUtf8(source.readAll());
    auto matches = kPath.globalMatch(text);
    while (matches.hasNext()) {
      const QString alias = matches.next().captured(1);
      if (!QFile::exists(QStringLiteral(":/image/") + alias))
        missing.insert(alias + QStringLiteral(" in ") + file);
    }
  }
  QStringList list = missing.values();
  list.sort();
  return list.join(QLatin1Char('\n')).toStdString();
}

TEST(ImageReferences, EveryLiteralPicturePathExists) {
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/qml/qml/webcam.qml")));
  EXPECT_EQ(MissingPictures(), "");
}

}  // namespace
