#pragma once
// Shared pieces of the library tests: data lists from literals, a fresh library per test, a scripted
// person who acts on the modal dialog once it is shown, and the sample project.
#include "automation/variant.h"
#include "entry/componentdialogs.h"
#include "forms/answerer.h"
#include "forms/form.h"
#include "host/variables.h"
#include "support/datalists.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace librarytest {

using testsupport::dataList;
using testsupport::dataListOf;
using testsupport::namesOf;
using testsupport::nested;
using testsupport::Pair;
using testsupport::valueOf;

// The sample project, created once per test program in a temporary folder that serves as the host's
// settings folder; "Sample" opens it. Empty text when it could not be created (error in *error).
QString sampleProjectHome(QString *error = nullptr);
inline const QString SampleProject = QStringLiteral("Sample");
inline const QString SampleApp = QStringLiteral("PID");

// Acts on the modal dialog once it is shown and painted, one action per display, in order. A dialog an
// action leaves open is closed with its close box and reported, so that a failing test cannot hang.
class Person {
public:
    using Action = std::function<void(forms::Form &)>;
    explicit Person(QList<Action> actions);
    ~Person();
    Person(const Person &) = delete;
    Person &operator=(const Person &) = delete;
    // How many displays an action ran on.
    int displays() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Clicks a button the way a person does (mouse on the widget).
void click(forms::Form &form, const QString &controlName);
void typeInto(forms::Form &form, const QString &controlName, const QString &text);
void pressKey(forms::Form &form, const QString &controlName, Qt::Key key);
// Chooses a row of a list box with the mouse.
void chooseRow(forms::Form &form, const QString &listName, int row);

// A fresh library for each test: module variables reset, a new scripted answerer, one public object.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers the host components the public object is created with.
    virtual void registerHost();

    forms::ScriptedAnswerer &answers() { return *answerer_; }
    ComponentDialogs &dialogs() { return *dialogs_; }
    // The message boxes shown so far, as "style|title|text".
    QStringList messages() const;

    bool editByName(QString name, host::VariablesPtr list) { return dialogs_->EditByFormName(name, list); }
    // The host releases its object; the library's module variables stay.
    void endPublicObject() { dialogs_.reset(); }

private:
    std::shared_ptr<forms::ScriptedAnswerer> answerer_;
    std::unique_ptr<ComponentDialogs> dialogs_;
};

// The host's settings choose German for the test of Base: a host settings file of the test's own, so that
// other tests stay English.
template <class Base = LibraryTest>
class GermanHost : public Base {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings_.isValid());
        // The shared sample project is made first: making it resets the settings variables.
        QString error;
        ASSERT_FALSE(sampleProjectHome(&error).isEmpty()) << error.toStdString();
        const QString file = settings_.filePath(QStringLiteral("host.ini"));
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[General]\nLanguage=DEU\n");
        ini.close();
        qputenv("COMPONENTDIALOGS_HOST_INI", QFile::encodeName(file));
        Base::SetUp();
    }
    void TearDown() override
    {
        Base::TearDown();
        qunsetenv("COMPONENTDIALOGS_HOST_INI");
    }

private:
    QTemporaryDir settings_;
};

} // namespace librarytest
