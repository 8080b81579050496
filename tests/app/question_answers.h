/*
 * Stands in for the window's dialogs so that tests run without a user. The constructor installs
 * five handlers, each of which records its question and returns the answer field as it is at that
 * moment. A test may therefore change an answer between two questions, and an answer left alone
 * serves again.
 */
#pragma once

#include "app/window_questions.h"

#include <optional>
#include <vector>

namespace surfaces {

// Answers the window's dialogs for one test, as the test sets, and keeps the
// questions asked. The previous handlers come back at the end.
class QuestionAnswers {
public:
    QuestionAnswers()
    {
        // The setter hands back the handler it displaced, kept for the destructor.
        previousFile_ = SetSaveFileAsker([this](QWidget*, const SaveFileQuestion& question) {
            fileQuestions.push_back(question);
            return fileAnswer;
        });
        previousText_ = SetTextAsker([this](QWidget*, const TextQuestion& question) {
            textQuestions.push_back(question);
            return textAnswer;
        });
        previousOpen_ = SetOpenFileAsker([this](QWidget*, const OpenFileQuestion& question) {
            openQuestions.push_back(question);
            return openAnswer;
        });
        previousUnsaved_ = SetUnsavedAsker([this](QWidget*, const UnsavedQuestion& question) {
            unsavedQuestions.push_back(question);
            return unsavedAnswer;
        });
        previousYesNo_ = SetYesNoAsker([this](QWidget*, const YesNoQuestion& question) {
            yesNoQuestions.push_back(question);
            return yesNoAnswer;
        });
    }
    ~QuestionAnswers()
    {
        // Objects must end in reverse order of creation, since an inner one puts back the handlers
        // of the outer.
        SetSaveFileAsker(previousFile_);
        SetTextAsker(previousText_);
        SetOpenFileAsker(previousOpen_);
        SetUnsavedAsker(previousUnsaved_);
        SetYesNoAsker(previousYesNo_);
    }
    // The installed handlers hold this object's address, so it can be neither copied nor moved.
    QuestionAnswers(const QuestionAnswers&) = delete;
    QuestionAnswers& operator=(const QuestionAnswers&) = delete;

    std::optional<SaveFileAnswer> fileAnswer; // nullopt: the user cancels
    std::optional<QString> textAnswer;
    std::vector<SaveFileQuestion> fileQuestions;
    std::vector<TextQuestion> textQuestions;
    std::optional<QString> openAnswer; // nullopt: the user cancels
    std::vector<OpenFileQuestion> openQuestions;
    // Until a test sets it, unsaved work is kept: the answer is cancel.
    UnsavedChoice unsavedAnswer = UnsavedChoice::kCancel;
    // The question lists grow until the test clears them.
    std::vector<UnsavedQuestion> unsavedQuestions;
    bool yesNoAnswer = false;
    std::vector<YesNoQuestion> yesNoQuestions;

private:
    SaveFileAsker previousFile_;
    TextAsker previousText_;
    OpenFileAsker previousOpen_;
    UnsavedAsker previousUnsaved_;
    YesNoAsker previousYesNo_;
};

} // namespace surfaces
