#pragma once
// A numbered list of pictures, counted from 1 as the window code counts them
// (picture 0 means "no picture"). Each entry may carry a key to find it by and
// a tag (free text, used for instance as a display name).
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVector>

namespace platform {

class ImageList {
public:
    // Adds a picture at the end and returns its 1-based index.
    int Add(const QPixmap& picture, const QString& key = QString(), const QString& tag = QString());
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }

    // Out-of-range indexes give a null picture, an empty key and an empty tag.
    QPixmap Picture(int index) const;
    QIcon Icon(int index) const;
    QString Key(int index) const;
    QString Tag(int index) const;
    void SetTag(int index, const QString& tag);

    // 1-based index of the first entry whose key equals `key` exactly (letter
    // case included); 0 when there is none. An empty key finds nothing.
    int IndexOfKey(const QString& key) const;
    QPixmap Picture(const QString& key) const { return Picture(IndexOfKey(key)); }

private:
    struct Entry {
        QPixmap picture;
        QIcon icon;
        QString key;
        QString tag;
    };
    const Entry* At(int index) const;
    QVector<Entry> entries_;
};

// Indexes of the main window's picture list (see MainIconList).
enum IconIndex : int {
    IconLinkError = 1,       // two computers, dark screens, red cross: error or no link
    IconLinkBothLit = 2,     // both screens lit
    IconLinkSent = 3,        // near screen lit: command written
    IconLinkWaiting = 4,     // far screen lit: waiting for the reply
    IconLinkOk = 5,          // dark screens: last exchange good
    IconBlank = 6,
    IconDvb = 7,             // information nodes of the trees
    IconSatellite = 8,       // key "Satellite"
    IconTelevision = 9,      // key "Televisione"
    IconVideoClock = 10,
    IconRadioClock = 11,
    IconVideo = 12,          // free video service
    IconRadio = 13,          // free radio service
    IconData = 14,           // data service
    IconVideoScrambled = 15,
    IconRadioScrambled = 16,
    IconAdd = 17,            // key "invia"
    IconRemove = 18,         // key "cancella"
    IconRemoveAll = 19,
    IconStepDone = 20,
    IconStepFailed = 21,
    IconStepRunning = 22,
    IconCount = 22
};

// The main window's 22 pictures of 16 x 16 pixels, in the order above, with
// the keys "Satellite", "Televisione", "invia" and "cancella" on 8, 9, 17, 18.
ImageList MainIconList();
// The program's window icon, and the main window's background picture (the
// same design, drawn from the window's top left corner).
QIcon MainWindowIcon();
QPixmap MainWindowBackground();

}  // namespace platform
