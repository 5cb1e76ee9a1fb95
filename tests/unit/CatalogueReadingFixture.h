#pragma once
// The fixture of the tests that read catalogues: the model at its start
// values in English with "." as the decimal separator, a folder for
// catalogues of the test's own, and no message box from any read.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "unit/FileHelpers.h"

class CatalogueReading : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        testsupport::ClearBoxes();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join("\n").toStdString();
        model::ResetToStart();
    }
    // A catalogue of our own, lines joined with CR LF.
    QString Write(const char* name, const QStringList& lines) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(filehelpers::WriteBytes(path, lines.join("\r\n").toLatin1() + "\r\n"));
        return path;
    }
    QTemporaryDir folder;
};
