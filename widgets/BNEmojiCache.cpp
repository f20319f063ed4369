/*
 * Keeps the name table apart from the decoded frames, so asking whether a name is an emoji is a
 * set lookup that opens no file. The first frame lookup for a known name builds the single
 * instance, which opens and decodes the GIFs of the whole table in one go; later lookups read the
 * hash.
 */
#include "widgets/BNEmojiCache.h"

#include <QFile>
#include <QSet>

#include "platform/foundation/Bundle.h"

const QStringList& BNEmojiCache::names()
{
    static const QStringList table{
        QStringLiteral("生气"), QStringLiteral("疑问"), QStringLiteral("睡觉"), QStringLiteral("耍帅"),
        QStringLiteral("花心"), QStringLiteral("鼓掌"), QStringLiteral("亲亲"), QStringLiteral("伤心"),
        QStringLiteral("偷笑"), QStringLiteral("发呆"), QStringLiteral("可怜"), QStringLiteral("可爱"),
        QStringLiteral("呵呵"), QStringLiteral("哭泣"), QStringLiteral("嘻嘻"), QStringLiteral("害羞"),
        QStringLiteral("悲伤"), QStringLiteral("想吐"), QStringLiteral("撇嘴"), QStringLiteral("闭嘴"),
        QStringLiteral("吃惊"), QStringLiteral("哈哈"), QStringLiteral("哈喽"), QStringLiteral("委屈"),
        QStringLiteral("微笑"), QStringLiteral("抓狂"), QStringLiteral("挤眼"), QStringLiteral("撅嘴"),
        QStringLiteral("文艺"), QStringLiteral("犯晕"), QStringLiteral("小鱼"), QStringLiteral("网球"),
        QStringLiteral("蛋糕"), QStringLiteral("骨头"), QStringLiteral("鱼骨"), QStringLiteral("晴天"),
        QStringLiteral("桃心"), QStringLiteral("气球"), QStringLiteral("浮云"), QStringLiteral("鲜花"),
    };
    return table;
}

bool BNEmojiCache::isEmojiName(const QString& name)
{
    // Filled from the table on the first call. The match is exact, so the brackets of a token must
    // be stripped before asking.
    static const QSet<QString> set(names().begin(), names().end());
    return set.contains(name);
}

BNEmojiCache& BNEmojiCache::sharedInstance()
{
    // Built on the first call (a static local: safe against concurrent first calls).
    static BNEmojiCache cache;
    return cache;
}

BNEmojiCache::BNEmojiCache() : m_emojiNames(names())
{
    for (const QString& name : m_emojiNames) {
        QFile file(platform::Bundle::pathForResource(name, QStringLiteral("gif")));
        // A missing or broken file leaves the name without frames; its token
        // is then drawn as text.
        if (BNFrameItemsRef items = file.open(QIODevice::ReadOnly) ? BNGifView::decode(file.readAll()) : nullptr)
            m_emojiDataCache.insert(name, items);
    }
}

BNFrameItemsRef BNEmojiCache::frameItemsForKey(const QString& name)
{
    // Tested before sharedInstance(), so text with brackets around some other word does not set
    // off the decoding.
    if (!isEmojiName(name))
        return nullptr;
    // A known name whose GIF did not load gives null here too, so callers need only one test.
    return sharedInstance().m_emojiDataCache.value(name);
}
