/*
 * Polls every 10 ms for the dialog returned by InsertPaperForm. Each time it finds the dialog
 * visible, it adds one show to Aratari and runs the test's callback on it. m_activ stops a
 * callback that runs its own event loop from being entered again by later ticks. A dialog still
 * visible after the callback returns is counted again.
 */
#pragma once
#include "print/InsertPaperForm.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Acts on the insertion dialog each time it shows; counts the shows.
class TRaspunsDialog : public QObject {
public:
    explicit TRaspunsDialog(std::function<void(TInsertPaperForm &)> f) : m_f(std::move(f))
    {
        m_t.setInterval(10);
        QObject::connect(&m_t, &QTimer::timeout, this, [this] {
            TInsertPaperForm *d = InsertPaperForm();
            if (d->isVisible() && !m_activ) {
                m_activ = true;
                ++Aratari;
                m_f(*d);
                m_activ = false;
            }
        });
        m_t.start();
    }
    int Aratari = 0;

private:
    std::function<void(TInsertPaperForm &)> m_f;
    QTimer m_t;
    bool m_activ = false;
};
