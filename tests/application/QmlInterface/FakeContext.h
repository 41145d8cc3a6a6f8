#pragma once

#include <QString>

class QQmlEngine;

// Publishes the fake controllers of fakes/ as the engine's root-context properties.
void PublishFakeControllers(QQmlEngine* engine, const QString& fakesDir);

// Loads the interface's resources and its English translation into the application.
void LoadInterfaceResources();
