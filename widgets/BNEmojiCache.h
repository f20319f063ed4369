#pragma once
// The emoji table: the 40 emoji names in their fixed order and the decoded
// frames of each name's bundle GIF ("<name>.gif"), decoded once per process
// and shared by every emoji view on screen.

#include <QHash>
#include <QString>
#include <QStringList>

#include "widgets/BNGifView.h"

class BNEmojiCache {
public:
    static BNEmojiCache& sharedInstance();
    // The frame items of a name, or null for a name outside the table.
    static BNFrameItemsRef frameItemsForKey(const QString& name);
    // Whether the name is one of the 40 (no decoding).
    static bool isEmojiName(const QString& name);

    const QStringList& emojiNames() const { return m_emojiNames; }
    const QHash<QString, BNFrameItemsRef>& emojiDataCache() const { return m_emojiDataCache; }

    // The names in table order, without building the table.
    static const QStringList& names();

private:
    BNEmojiCache();
    QStringList m_emojiNames;
    QHash<QString, BNFrameItemsRef> m_emojiDataCache;
};
