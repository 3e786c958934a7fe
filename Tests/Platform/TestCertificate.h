#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace veldrin::test {

// A certificate and key made by the openssl tool for one test.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    std::string fingerprint;  // as the openssl tool computes it, lower case without colons
};

inline TestCertificate makeCertificate(const QTemporaryDir& folder, const QString& name,
                                       const QString& subject) {
    const QString key = folder.filePath(name + ".key");
    const QString cert = folder.filePath(name + ".pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "1", "-subj", subject, "-keyout", key, "-out", cert});
    EXPECT_TRUE(openssl.waitForFinished(20000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
    QProcess digest;
    digest.start("openssl", {"x509", "-noout", "-fingerprint", "-sha256", "-in", cert});
    digest.waitForFinished(20000);
    QString line = QString::fromUtf8(digest.readAllStandardOutput()).trimmed();
    line = line.mid(line.indexOf('=') + 1).remove(':').toLower();
    QFile keyFile(key);
    keyFile.open(QIODevice::ReadOnly);
    return {QSslCertificate::fromPath(cert).value(0), QSslKey(keyFile.readAll(), QSsl::Ec),
            line.toStdString()};
}

}  // namespace veldrin::test
