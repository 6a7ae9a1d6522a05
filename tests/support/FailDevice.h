#pragma once
// A device that passes writes on to another until a given number of bytes has gone through,
// then refuses every write as a full disk would: the seam where tests inject a failed save
// without filling a disk or lowering a limit.

#include <QIODevice>

#include <algorithm>

class FailDevice final : public QIODevice {
public:
    FailDevice(QIODevice& inner, qint64 failAfter, QString reason = QStringLiteral("No space left on device"))
        : inner_(inner), left_(failAfter), reason_(std::move(reason))
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 passed = std::min(size, left_);
        if (passed > 0 && inner_.write(data, passed) != passed)
            return fail(inner_.errorString());
        left_ -= passed;
        // A short write is a refusal for a buffered writer that hands over whole blocks.
        return passed < size ? fail(reason_) : size;
    }

private:
    qint64 fail(const QString& why)
    {
        setErrorString(why);
        return -1;
    }
    QIODevice& inner_;
    qint64 left_;
    QString reason_;
};
