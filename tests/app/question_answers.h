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
        previousFile_ = SetSaveFileAsker([this](QWidget*, const SaveFileQuestion& question) {
            fileQuestions.push_back(question);
            return fileAnswer;
        });
        previousText_ = SetTextAsker([this](QWidget*, const TextQuestion& question) {
            textQuestions.push_back(question);
            return textAnswer;
        });
    }
    ~QuestionAnswers()
    {
        SetSaveFileAsker(previousFile_);
        SetTextAsker(previousText_);
    }
    QuestionAnswers(const QuestionAnswers&) = delete;
    QuestionAnswers& operator=(const QuestionAnswers&) = delete;

    std::optional<SaveFileAnswer> fileAnswer; // nullopt: the user cancels
    std::optional<QString> textAnswer;
    std::vector<SaveFileQuestion> fileQuestions;
    std::vector<TextQuestion> textQuestions;

private:
    SaveFileAsker previousFile_;
    TextAsker previousText_;
};

} // namespace surfaces
