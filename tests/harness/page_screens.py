"""What a screen reader must find on each screen of the web build's page,
whatever the browser: the controls by their Russian names, with their
descriptions and states. Each engine's test gives the roles (and the state a
field's text is found in) as its engine names them."""

PLACES = {1: "Амперметр между магазином сопротивлений и выключателем",
          2: "Амперметр между источником тока и магазином сопротивлений",
          3: "Амперметр между источником тока и выключателем"}
FIELDS = {"Ed_cen": ("Цена деления амперметра", "Ответ в амперах на деление"),
          "Ed_pok": ("Текущее показание амперметра", "Ответ в амперах"),
          "Ed_pred": ("Предел измерения амперметра", "Ответ в амперах")}


def control(role, name, **states):
    """A row of a screen's table: the role and the name a screen reader
    finds, and what else it must find there (description, the field's text,
    checked, disabled). The role "text" is a label, found as its text."""
    return (role, name, states)


class PageScreens:
    """The three screens' tables in one engine's words."""

    def __init__(self, button, check_box, field, field_text):
        """button, check_box, field: the engine's roles of a push button, a
        check box and a text field; field_text: the state a field's text is
        found in."""
        self.button = button
        self.check_box = check_box
        self.field_role = field
        self.field_text = field_text

    def key_box(self, n, checked=False):
        return control(self.check_box, f"ключ {n}", checked=checked, description="Ключ магазина сопротивлений")

    def field(self, key, text):
        name, description = FIELDS[key]
        return control(self.field_role, name, description=description, **{self.field_text: text})

    def tables(self, more_bench_labels=()):
        """Each screen's rows; more_bench_labels: the bench's labels the
        engine presents beside «Установка сопротивления»."""
        strip = [control(self.button, name, description=description) for name, description in (
            ("Заставка", "Показать заставку"),
            ("Ход работы", "Показать ход работы"),
            ("Эксперимент", "Перейти к эксперименту"),
            ("Калькулятор", "Открыть калькулятор"),
            ("Закрыть", "Закрыть программу"))]
        return {
            "title": strip + [
                control("text", "Лабораторная работа"),
                control("image", "Измерение силы тока амперметром", description="Название работы"),
                control("image", "Фотография амперметра"),
            ],
            "procedure": strip + [
                control("text", "Ход работы:"),
                *(control("image", f"Схема задания {n}", description=PLACES[n]) for n in PLACES),
            ],
            "experiment": strip + [
                *(control(self.button, f"задание {n}", description=PLACES[n], disabled=n == 1) for n in PLACES),
                *(self.key_box(n) for n in range(1, 5)),
                control(self.button, "Выключатель", description="выключен"),
                control("image", "Стрелка амперметра", description="Показание 0,00 А"),
                *(self.field(key, "0") for key in FIELDS),
                control(self.button, "Проверить", description="Проверить ответы"),
                control(self.button, "Сброс", description="Очистить ответы"),
                control("text", "Установка сопротивления"),
                *more_bench_labels,
            ],
        }
