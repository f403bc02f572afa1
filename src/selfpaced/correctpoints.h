#pragma once

#include <QStringList>

// One question of an answer key as scoring uses it: the accepted answers,
// upper-cased, and the points a correct answer earns.
struct CorrectPoints {
    QStringList correctAnswers;
    double points = 0.0;
};
