// The program's entry point. The application object's start-up is not built yet, so the program
// ends at once and reports success.
int main()
{
    return 0;
}
