/*
 * Looks at the running window over the AT-SPI accessibility bus, with the reading client and the
 * program being read in one process. The fixture asks the session bus for the address of the
 * accessibility bus, opens its own connection there and waits until the program is listed below
 * the registry's root. From that entry the tests search the object tree by role name, then check
 * names and state bits or run an action, and compare the outcome with the form itself.
 */
#include "../form_fixtures.h"
#include "app/tab_control.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <deque>
#include <vector>

namespace surfaces {

namespace {

// An accessible object on the AT-SPI bus: the bus name of the program that
// serves it and its object path.
struct BusObject {
    // A path is unique only within the program that serves it, so a call needs both parts.
    QString service;
    QString path;
};

// AT-SPI state bits (AtspiStateType), in the two 32-bit words of GetState.
constexpr int kStateChecked = 4;
constexpr int kStateSelected = 23;

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// Reads the accessible objects over the accessibility bus as a screen
// reader does. The calls wait with the event loop running, so that this
// very program's AT-SPI bridge can answer them.
class AtSpiReader {
public:
    explicit AtSpiReader(const QDBusConnection& bus)
        : bus_(bus)
    {
    }

    // Waits at most 5000 ms for the reply. A failure or timeout comes back as a message of error
    // type, not as an exception, so a caller that needs a real answer has to look at the type.
    QDBusMessage Call(const BusObject& object, const QString& interface, const QString& method,
        const QVariantList& arguments = {}) const
    {
        QDBusMessage call
            = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        call.setArguments(arguments);
        return bus_.call(call, QDBus::BlockWithGui, 5000);
    }

    std::vector<BusObject> Children(const BusObject& object) const
    {
        std::vector<BusObject> children;
        const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetChildren"));
        // An error reply, for example from an object that has gone since it was listed, counts as
        // no children, so a search carries on with the other objects.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return children;
        const auto list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        // Each element is a structure of bus name and object path. Extraction moves the read
        // position on, so the fields must be taken in exactly this order.
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            children.push_back({ service, path.path() });
        }
        list.endArray();
        return children;
    }

    QString RoleName(const BusObject& object) const
    {
        // For a reply without arguments value(0) gives an empty string, where at(0) would be out
        // of range.
        return Call(object, kAccessible, QStringLiteral("GetRoleName"))
            .arguments()
            .value(0)
            .toString();
    }

    QString Name(const BusObject& object) const
    {
        const QDBusMessage reply = Call(object, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), { kAccessible, QStringLiteral("Name") });
        // The property arrives wrapped in a D-Bus variant and has to be unwrapped first; a reply
        // that holds no variant ends as an empty name.
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }

    bool HasState(const BusObject& object, int state) const
    {
        const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetState"));
        const auto words = reply.arguments().at(0).value<QDBusArgument>();
        std::vector<uint> bits;
        words.beginArray();
        while (!words.atEnd()) {
            uint word = 0;
            words >> word;
            bits.push_back(word);
        }
        words.endArray();
        // State 23 is bit 23 of word 23 / 32 = 0, and state 4 is bit 4 of the same word; states
        // from 32 on come from the second word.
        return (bits.at(state / 32) >> (state % 32)) & 1u;
    }

    // Runs the action of that name (GetActions lists name, description and
    // key binding of each).
    bool DoAction(const BusObject& object, const QString& name) const
    {
        const QString interface = QStringLiteral("org.a11y.atspi.Action");
        const QDBusMessage reply = Call(object, interface, QStringLiteral("GetActions"));
        const auto actions = reply.arguments().at(0).value<QDBusArgument>();
        // DoAction takes a position in the list, not a name, so the name is looked up first. If
        // several actions share it, the first one counts, and -1 means that none matched.
        int index = -1;
        int at = 0;
        actions.beginArray();
        while (!actions.atEnd()) {
            QString actionName, description, keys;
            actions.beginStructure();
            actions >> actionName >> description >> keys;
            actions.endStructure();
            if (actionName == name && index < 0)
                index = at;
            ++at;
        }
        actions.endArray();
        if (index < 0)
            return false;
        return Call(object, interface, QStringLiteral("DoAction"), { index })
            .arguments()
            .value(0)
            .toBool();
    }

    // Every object under root with the given role name, breadth first.
    std::vector<BusObject> FindAll(const BusObject& root, const QString& roleName) const
    {
        std::vector<BusObject> found;
        std::deque<BusObject> waiting { root };
        // Visited objects are not remembered, so the limit of 5000 is what ends the search should
        // the tree lead back to itself.
        for (int visited = 0; !waiting.empty() && visited < 5000; ++visited) {
            const BusObject object = waiting.front();
            waiting.pop_front();
            if (RoleName(object) == roleName)
                found.push_back(object);
            // Children join the end of the queue in the order the bus lists them, so siblings are
            // found in that order; the tests rely on it when they index the tabs.
            for (const BusObject& child : Children(object))
                waiting.push_back(child);
        }
        return found;
    }

private:
    QDBusConnection bus_;
};

// The window shown, and this program found on the accessibility bus under
// the desktop's root, by its name.
class AtSpiBus : public RecordedForm {
protected:
    // The window comes first, as the program must be running its form before it is looked for. A
    // failed assertion here skips the test body, but TearDown still runs, possibly with no reader
    // made.
    void SetUp() override
    {
        RecordedForm::SetUp();
        const QDBusMessage address
            = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        ASSERT_EQ(address.type(), QDBusMessage::ReplyMessage)
            << "no accessibility bus: " << address.errorMessage().toStdString();
        const QDBusConnection bus = QDBusConnection::connectToBus(
            address.arguments().value(0).toString(), QStringLiteral("reader"));
        ASSERT_TRUE(bus.isConnected());
        reader = std::make_unique<AtSpiReader>(bus);

        const BusObject desktop { QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/accessible/root") };
        // The program may appear on the bus some time after its window, so the list is fetched
        // again until the name turns up or 10 seconds have passed. The match is kept in
        // application, the root of the later searches.
        const bool registered = QTest::qWaitFor(
            [&] {
                for (const BusObject& program : reader->Children(desktop))
                    if (reader->Name(program) == QGuiApplication::applicationName()) {
                        application = program;
                        return true;
                    }
                return false;
            },
            10000);
        ASSERT_TRUE(registered) << "the program did not register on the accessibility bus";
    }

    // The reader holds a handle to the connection and goes first. Disconnecting then frees the
    // name "reader"; otherwise connectToBus in the next test's set-up would return the old
    // connection under that name.
    void TearDown() override
    {
        reader.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        RecordedForm::TearDown();
    }

    std::unique_ptr<AtSpiReader> reader;
    BusObject application;
};

TEST_F(AtSpiBus, TabsArePageTabsWithTheSelectedOneMarked)
{
    const std::vector<BusObject> tabs = reader->FindAll(application, QStringLiteral("page tab"));
    ASSERT_EQ(tabs.size(), 4u);
    const char* names[] = { "Surfaces", "Special funct.", "OpenGL", "Probe" };
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(reader->Name(tabs[index]).toStdString(), names[index]);
        EXPECT_EQ(reader->HasState(tabs[index], kStateSelected), index == 0) << index;
        EXPECT_FALSE(reader->HasState(tabs[index], kStateChecked)) << index;
    }

    std::vector<std::string> texts;
    for (const BusObject& text : reader->FindAll(application, QStringLiteral("text")))
        texts.push_back(reader->Name(text).toStdString());
    // Other text boxes may be found as well, so only the presence of this name is checked, not its
    // place or the number of texts.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Tension a"), texts.end());
}

TEST_F(AtSpiBus, PressActionOfATabSwitchesThePage)
{
    const std::vector<BusObject> tabs = reader->FindAll(application, QStringLiteral("page tab"));
    ASSERT_EQ(tabs.size(), 4u);

    ASSERT_TRUE(reader->DoAction(tabs[2], QStringLiteral("Press")));

    // The reply to the action does not have to mean that the page has changed already, so the test
    // waits for the new index before it reads the pages and states.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Tab->currentIndex() == 2; }, 5000));
    EXPECT_TRUE(form->OpenGL->isVisible());
    EXPECT_FALSE(form->Surface->isVisible());
    EXPECT_TRUE(reader->HasState(tabs[2], kStateSelected));
    EXPECT_FALSE(reader->HasState(tabs[0], kStateSelected));
}

} // namespace

} // namespace surfaces
