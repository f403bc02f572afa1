/*
 * Checks small cloud client record types. Values written through setProperty come back through
 * Attachment's typed getters, AnswerEventArgs keeps its user id, count and user list apart, and
 * four types report their meta-object class names.
 */
#include "cloud/client/answereventargs.h"
#include "cloud/client/attachment.h"
#include "cloud/client/branding.h"
#include "cloud/client/callback.h"
#include "cloud/client/idelayanimation.h"
#include "cloud/client/teventargs.h"
#include "cloud/client/type.h"

#include <gtest/gtest.h>

#include <QVariant>

TEST(CloudRecords, AttachmentPropertiesAndEventArguments)
{
    Attachment attachment;
    // QObject::setProperty returns true only for a declared property, so a renamed property fails
    // here before any getter is checked.
    EXPECT_TRUE(attachment.setProperty("content", QByteArray("png")));
    EXPECT_TRUE(attachment.setProperty("contentType", QStringLiteral("image/png")));
    EXPECT_TRUE(attachment.setProperty("contentLength", 3));
    const QUuid id = QUuid::createUuid();
    EXPECT_TRUE(attachment.setProperty("attachmentId", QVariant::fromValue(id)));
    EXPECT_EQ(attachment.getContent(), QByteArray("png"));
    EXPECT_EQ(attachment.getContentType(), QStringLiteral("image/png"));
    EXPECT_EQ(attachment.getContentLength(), 3);
    EXPECT_EQ(attachment.getAttachmentId(), id);

    AnswerEventArgs args;
    const QUuid user = QUuid::createUuid();
    args.setUserId(user);
    // The integer overload sets the count, not the user id: the UUID set just before still reads
    // back.
    args.setUserId(5);
    EXPECT_EQ(args.getCount(), 5);
    EXPECT_EQ(args.getUserId(), user);
    args.setUsers({user});
    EXPECT_EQ(args.getUsers().size(), 1);

    EXPECT_STREQ(Callback().metaObject()->className(), "Callback");
    EXPECT_STREQ(IDelayAnimation().metaObject()->className(), "IDelayAnimation");
    EXPECT_STREQ(Type().metaObject()->className(), "Type");
    EXPECT_STREQ(TEventArgs().metaObject()->className(), "TEventArgs");
    EXPECT_EQ(Branding::MobileBrand, QStringLiteral("Mobile"));
}
