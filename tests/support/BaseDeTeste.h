#pragma once

#include "Banco.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qorva::test {

// A fresh database with the suite schema in a temporary folder, removed at
// the end of the test. Opened with the suite's fixed account, embedded.
class BaseDeTeste {
public:
    explicit BaseDeTeste(const QString &nomeArquivo = QStringLiteral("KVOL2024.FDB"));
    QString caminho() const { return caminho_; }
    QString pasta() const { return dir_.path(); }
    db::Conexao &db() { return db_; }

private:
    QTemporaryDir dir_;
    QString caminho_;
    db::Conexao db_;
};

} // namespace qorva::test
