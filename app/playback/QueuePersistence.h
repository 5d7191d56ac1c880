#pragma once

#include <QObject>

class PlayService;
class QueueStore;

// Stores every new queue of the play service, so that it survives a restart.
class QueuePersistence : public QObject {
    Q_OBJECT
public:
    QueuePersistence(PlayService& service, QueueStore& store, QObject* parent = nullptr);

private:
    PlayService& _service;
    QueueStore& _store;
};
