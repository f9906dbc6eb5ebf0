// Test helper: one user storing a month of the current net revenue, as the
// window does (computed first, stored when asked). Computes month MES of the
// database LOCAL without storing it, answers "pronto N" (N the rows of the
// month), then stores the rows once for every line read on its input,
// answering "gravado" or "falhou: " and the reason, until its input ends.

#include "AnexoRcl.h"
#include "Banco.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace qorva;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Uso: grava_rcl_mes LOCAL MES\n");
        return 64;
    }
    db::Conexao db;
    db.abre(QString::fromLocal8Bit(argv[1]));
    rcl::TDM_RREO_ANEXO3 motor(db, [] { return nullptr; },
                               {.mes = QString::fromLatin1(argv[2]).toInt(), .layout = rcl::Layout::Tribunal});
    if (motor.CALCULA_ANEXO3(false, QString(), true) != rcl::ResultadoRcl::Calculado)
        return 1;
    std::printf("pronto %zu\n", motor.linhas().size());
    std::fflush(stdout);
    std::string pedido;
    while (std::getline(std::cin, pedido)) {
        try {
            motor.GRAVA_LINHAS();
            std::printf("gravado\n");
        } catch (const db::ErroBanco &e) {
            std::printf("falhou: %s\n", e.mensagem().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    return 0;
}
