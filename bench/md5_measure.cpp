// The MD5 check of a firmware image: Helper::CheckMd5 over a large file whose last 16 bytes
// are the MD5 of the rest. The file is made once (random payload) when it does not exist.
#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "measures.h"
#include "utilities/helper/helper.h"

namespace orlo_bench {
namespace {

bool MakeImage(const QString& path, qint64 mib) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    std::vector<quint32> block(1 << 18);  // 1 MiB
    for (qint64 i = 0; i < mib; ++i) {
        QRandomGenerator::global()->fillRange(block.data(), static_cast<qsizetype>(block.size()));
        qint64 bytes = static_cast<qint64>(block.size() * sizeof(quint32));
        if (i == mib - 1) bytes -= 16;  // room for the trailer in the last MiB
        const char* data = reinterpret_cast<const char*>(block.data());
        hash.addData(data, static_cast<int>(bytes));
        if (file.write(data, bytes) != bytes) return false;
    }
    const QByteArray digest = hash.result();
    return file.write(digest) == digest.size() && file.flush();
}

}  // namespace

int RunMd5(int argc, char** argv) {
    BenchArgs args;
    if (!args.Parse(argc, argv)) return 2;
    const QString path = QString::fromStdString(args.Get("file", ""));
    const int mib = args.GetInt("size-mib", 256);
    const int rounds = args.GetInt("rounds", 3);
    if (path.isEmpty() || mib <= 0 || rounds <= 0) {
        std::fprintf(stderr, "--file is required; --size-mib and --rounds must be positive\n");
        return 2;
    }
    // The check logs to the console; the result line goes to the real standard output alone.
    std::FILE* result = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (!QFileInfo::exists(path) && !MakeImage(path, mib)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const double size_mib = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    // The best of a few rounds, as the reference tool is measured.
    double best_s = 0;
    bool valid = true;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        valid = Webcam::Helper::CheckMd5(path) && valid;
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (i == 0 || seconds < best_s) best_s = seconds;
    }
    std::fprintf(result, "{\"measure\": \"md5\", \"file_mib\": %.1f, \"seconds\": %.3f, \"mib_per_s\": %.1f, \"valid\": %s}\n",
                size_mib, best_s, size_mib / best_s, valid ? "true" : "false");
    std::fclose(result);
    return valid ? 0 : 1;
}

}  // namespace orlo_bench
