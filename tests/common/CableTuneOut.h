#pragma once
// Tune Out of output A on a cable box, as the operator does it: the cable
// dialog opens, a frequency is typed in and Tune is pressed.
#include <QPushButton>
#include <QString>
#include <QTest>

#include "app/Forms.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "dialogs/frmSintoniaCable.h"
#include "main/frmMain.h"

namespace testsupport {

// True when the dialog was shown; one Tune leaves it.
inline bool TuneCableOutputTo(const QString& mhz) {
    return PressOpeningDialog<frmSintoniaCable>(
        app::MainForm().cmdTuneOut[0], [] { return &app::CableForm(); },
        [mhz](frmSintoniaCable& dialog) {
            TypeInto(dialog.txtFrequencyTV, mhz);
            QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
        },
        kDeadlineMs * 2);
}

}  // namespace testsupport
